-- ZVT demo installation "source": the installation that prepares the transfer files.
-- Schemas VRBA, FAKTUR and LUNA_UTIL.
-- Oracle syntax: one statement per line, string literals, numbers, to_date(..., 'DD.MM.YYYY HH24:MI:SS'),
-- NULL, and TO_CLOB(...) || TO_CLOB(...) for texts longer than 4000 characters. UTF-8.
-- Load it after the schema of served/schema/ (see README.md). Row labels below say what each row shows;
-- "source" is the installation that prepares the transfer files, "target" the one that is refreshed.

-- ====================================================================================================
-- Users of the served system
-- ====================================================================================================

-- VRBA.ISEC_USERS: users; USERDEF1 chooses the log parameters after login
-- the demo login user: default log parameters
INSERT INTO VRBA.ISEC_USERS (USERNAME, USERDEF1) VALUES ('VRBA', 'INT');
-- other users
INSERT INTO VRBA.ISEC_USERS (USERNAME, USERDEF1) VALUES ('ZVT', 'LAB');
INSERT INTO VRBA.ISEC_USERS (USERNAME, USERDEF1) VALUES ('mnovak', NULL);

-- ====================================================================================================
-- Organisational units, articles and taxes (referenced by code by palettes and groups)
-- ====================================================================================================

-- VRBA.KR031ORG: organisational units
-- in both
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (11, '0101', 'Splošna ambulanta', '1');
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (12, '0102', 'Internistična ambulanta', '1');
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (13, '0201', 'Laboratorij', '1');
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (14, '0301', 'Kirurški oddelek', '1');
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (15, '0501', 'Lekarna', '1');
-- active in source, inactive in target (groups: activity "Ni oddelka", unit link accepted)
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (16, '0105', 'Kirurška ambulanta', '1');
-- missing in target (palette and unit link: "Ni oddelka")
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (17, '0401', 'Ginekološka ambulanta', '1');
-- inactive in both
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (18, '0999', 'Ukinjena enota (do 2023)', '0');

-- VRBA.KA010RES: articles of services
-- in both
INSERT INTO VRBA.KA010RES (SIFRA010, CODE_010, DESC_010) VALUES (21, 'ART001', 'Obvezilni material');
INSERT INTO VRBA.KA010RES (SIFRA010, CODE_010, DESC_010) VALUES (22, 'ART002', 'Zdravila');
-- missing in target (service: "Ni artikla")
INSERT INTO VRBA.KA010RES (SIFRA010, CODE_010, DESC_010) VALUES (23, 'ART003', 'Cepiva');

-- VRBA.PR170DK0: tax rates of services
-- in both
INSERT INTO VRBA.PR170DK0 (SIFRA170, CODE_170, STOP_170) VALUES (2, 'DDV0', 0);
INSERT INTO VRBA.PR170DK0 (SIFRA170, CODE_170, STOP_170) VALUES (3, 'DDV95', 9.5);
INSERT INTO VRBA.PR170DK0 (SIFRA170, CODE_170, STOP_170) VALUES (4, 'DDV22', 22);
-- missing in target (service: "Ni davka")
INSERT INTO VRBA.PR170DK0 (SIFRA170, CODE_170, STOP_170) VALUES (5, 'DDV5', 5);

-- ====================================================================================================
-- Common codebooks (SKS): KA000HED headers and KG000SS0 values
-- ====================================================================================================

-- VRBA.KA000HED: codebook headers, found by SIFRA000 among active headers
-- unchanged
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('SPOL', 1, 'Spol osebe', 'S', 'AMB', 'BOL', NULL, NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('DEJAVNOST', 20, 'Zdravstvene dejavnosti ZZZS', 'S', 'AMB', 'BOL', 'FAK', NULL, '1', to_date('03.03.2025 10:41:07','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: DESC_000
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('DRZAVA', 2, 'Države (ISO 3166)', 'S', 'AMB', 'BOL', NULL, NULL, '1', to_date('20.02.2025 08:05:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: PROD2000
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('OBCINA', 3, 'Občine Republike Slovenije', 'S', 'AMB', 'BOL', NULL, NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: DOL__000
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('ZAVAROV', 3, 'Vrste zdravstvenega zavarovanja', 'S', 'FAK', NULL, NULL, NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('ZAKON_ST', 1, 'Zakonski stan', 'S', 'AMB', NULL, NULL, NULL, '1', to_date('11.11.2024 13:15:22','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- active in source, only inactive in target: the refresh handles it as new
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('NAC_PLAC', 1, 'Način plačila', 'S', 'FAK', NULL, NULL, NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: TYPE_000 other than S (taken only by a replication preparation)
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('KRVNA_SK', 3, 'Krvne skupine', 'P', 'BOL', NULL, NULL, NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: inactive
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('STARI_KOD', 2, 'Stari šifrant (ne uporabljaj)', 'S', NULL, NULL, NULL, NULL, '0', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KG000SS0: codebook values, found by SIFRA000 and rTrim(KLJUC000), first row in "order by stat_000 desc";
-- KLJUC000 is CHAR(20): every key is written blank-padded to 20 characters, as Oracle stores it
-- unchanged
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1001, 'SPOL', 'M                   ', 'moški', 'Moški spol', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1002, 'SPOL', 'Z                   ', 'ženski', 'Ženski spol', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1003, 'SPOL', 'N                   ', 'neznan', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1004, 'DRZAVA', 'SI                  ', 'Slovenija', 'Republika Slovenija', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1010, 'OBCINA', '061                 ', 'Ljubljana', 'Osrednjeslovenska', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1011, 'OBCINA', '070                 ', 'Maribor', 'Podravska', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1012, 'OBCINA', '011                 ', 'Celje', 'Savinjska', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1013, 'OBCINA', '085                 ', 'Novo mesto', 'Jugovzhodna Slovenija', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1017, 'DEJAVNOST', '302001              ', 'Splošna ambulanta', 'Osnovna zdravstvena dejavnost', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1018, 'DEJAVNOST', '306007              ', 'Dispanzer za žene', 'Osnovna zdravstvena dejavnost', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1020, 'ZAVAROV', 'OZZ                 ', 'Obvezno zdravstveno zavarovanje', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1021, 'ZAVAROV', 'DZZ                 ', 'Dopolnilno zdravstveno zavarovanje', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: OPIS1000
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1005, 'DRZAVA', 'HR                  ', 'Hrvaška', 'Republika Hrvaška', '1', to_date('20.02.2025 08:05:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: OPIS_000
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1006, 'DRZAVA', 'BA                  ', 'Bosna in Hercegovina', 'Bosna in Hercegovina', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1014, 'OBCINA', '050                 ', 'Koper - Capodistria', 'Obalno-kraška', '1', to_date('07.04.2025 11:20:31','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1007, 'DRZAVA', 'AT                  ', 'Avstrija', 'Republika Avstrija', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1015, 'OBCINA', '052                 ', 'Kranj', 'Gorenjska', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1022, 'ZAVAROV', 'SAM                 ', 'Samoplačnik', 'Brez zavarovanja', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1028, 'NAC_PLAC', 'K                   ', 'Plačilna kartica', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- inactive in target with equal texts: not touched
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1008, 'DRZAVA', 'IT                  ', 'Italija', 'Italijanska republika', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- NULL-status duplicate in target (see there)
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1009, 'DRZAVA', 'HU                  ', 'Madžarska', 'Madžarska', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: inactive value
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1016, 'OBCINA', '094                 ', 'Postojna (stara šifra)', 'Primorsko-notranjska', '0', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target, key of the full 20 characters (the update by the unpadded key matches it)
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1019, 'DEJAVNOST', 'DEJ-302008-SPL-AMB01', 'Splošna ambulanta v socialnovarstvenem zavodu', 'Osnovna zdravstvena dejavnost', '1', to_date('03.03.2025 10:41:07','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target, with their header
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1023, 'ZAKON_ST', 'S                   ', 'samski/samska', NULL, '1', to_date('11.11.2024 13:15:22','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1024, 'ZAKON_ST', 'P                   ', 'poročen/poročena', NULL, '1', to_date('11.11.2024 13:15:22','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1025, 'ZAKON_ST', 'V                   ', 'vdovec/vdova', NULL, '1', to_date('11.11.2024 13:15:22','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1026, 'ZAKON_ST', 'R                   ', 'razvezan/razvezana', NULL, '1', to_date('11.11.2024 13:15:22','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- unchanged (header inactive in target)
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1027, 'NAC_PLAC', 'G                   ', 'Gotovina', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: OPIS_000 and OPIS1000
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1029, 'NAC_PLAC', 'O                   ', 'Obvezno zavarovanje', 'Račun zavarovalnici', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: the header is not of type S
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1030, 'KRVNA_SK', '0+                  ', 'skupina 0, Rh pozitivna', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1031, 'KRVNA_SK', 'A+                  ', 'skupina A, Rh pozitivna', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: the header is inactive
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (1032, 'STARI_KOD', 'X                   ', 'neveljavno', NULL, '0', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Print forms (OBR): KA900REP forms, KA901RAT items, KA902RPR regions
-- Forms are found by DESC_900, items by ORDIN901, regions by DESC_902; the target numbers its keys
-- differently (new forms and regions get the highest key plus one, items getSequence).
-- ====================================================================================================

-- VRBA.KA900REP: print forms
-- unchanged
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (40, 'Napotnica', 10, 15, 0, 0, '1', NULL, 'NAP', 'TIzpisNapotnice', 'napotnica.rpt', 'D', NULL, NULL);
-- changed in target: LEFT_900 and PARAM900
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (41, 'Recept', 10, 20, 0, 0, '1', NULL, 'REC', 'TIzpisRecepta', 'recept.rpt', 'D', NULL, 'kopij=2');
-- missing in target (two new forms get consecutive keys after the highest)
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (42, 'Delovni nalog', 5, 5, 1, 1, '1', NULL, 'DN', 'TIzpisDN', 'delovni_nalog.rpt', 'D', NULL, NULL);
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (43, 'Izvid specialista', 5, 10, 0, 0, '1', NULL, 'IZV', 'TIzpisIzvida', 'izvid.rpt', 'D', NULL, 'glava=D;noga=D');
-- unchanged: blank LEFT_900 against NULL; the name is active twice in target
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (44, 'Bolniški list', NULL, 12, 0, 0, '1', NULL, 'BOL', 'TIzpisBolniskega', 'bolniski.rpt', 'D', NULL, NULL);
-- not prepared: inactive form
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (45, 'Stara napotnica', 10, 15, 0, 0, '0', NULL, 'NAPS', 'TIzpisNapotnice', 'napotnica_stara.rpt', 'N', NULL, NULL);

-- with regions but no items, first in key order: the item search of the next forms keeps its place
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (39, 'Obvestilo o izvidu', 0, 0, 0, 0, '1', NULL, 'OBV', 'TIzpisObvestila', 'obvestilo.rpt', 'D', NULL, NULL);

-- VRBA.KA901RAT: items of the print forms
-- unchanged
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (40, 4001, 'T', 20, 30, 40, NULL, 'Arial,9', NULL, 1, NULL, NULL, 'Priimek in ime', 'R40_1', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (40, 4003, 'T', 20, 40, 6, NULL, 'Arial,9', 'STAT=''1''', 3, NULL, NULL, 'Šifra diagnoze (MKB-10)', 'R40_3', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (41, 4005, 'T', 10, 20, 60, NULL, 'Arial,9', NULL, 1, NULL, NULL, 'Zdravilo', 'R41_1', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (41, 4006, 'N', 10, 25, 5, '9999', 'Arial,9', NULL, 2, '1', NULL, 'Količina', 'R41_2', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (44, 4011, 'T', 10, 10, 6, NULL, 'Arial,9', NULL, 1, NULL, NULL, 'Diagnoza', 'R44_1', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (44, 4012, 'D', 10, 15, 10, '99.99.9999', 'Arial,9', NULL, 2, NULL, NULL, 'Od datuma', 'R44_2', '1');
-- changed in target: FONT_901
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (40, 4002, 'D', 20, 35, 10, '99.99.9999', 'Arial,9', NULL, 2, NULL, NULL, 'Datum rojstva', 'R40_2', '1');
-- not prepared: inactive item
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (40, 4004, 'T', 20, 45, 30, NULL, 'Arial,9', NULL, 4, NULL, NULL, 'Opomba', 'R40_4', '0');
-- missing in target: a new item of an existing form
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (41, 4007, 'T', 10, 30, 80, NULL, 'Arial,9', NULL, 3, NULL, 'Način in čas jemanja zdravila', 'Navodilo za uporabo', 'R41_3', '1');
-- items of new forms
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (42, 4008, 'T', 10, 10, 40, NULL, 'Arial,9', NULL, 1, NULL, NULL, 'Delodajalec', 'R42_1', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (42, 4009, 'D', 10, 15, 10, '99.99.9999', 'Arial,9', NULL, 2, NULL, NULL, 'Datum naloga', 'R42_2', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (43, 4010, 'T', 5, 5, 250, NULL, 'Arial,9', NULL, 1, NULL, NULL, 'Izvid', 'R43_1', '1');

-- VRBA.KA902RPR: regions of the print forms
-- the region of the form without items
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (39, 300, 'Glava', 'Obvestilo osebnemu zdravniku', 0, 0, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- unchanged
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (40, 301, 'Glava', 'Zdravstveni dom Ljubljana', 0, 0, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (44, 306, 'Glava', 'Potrdilo o upravičeni zadržanosti od dela', 0, 0, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: INIT_902
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (40, 302, 'Noga', 'Podpis in žig zdravnika', 0, 270, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: a new region of an existing form
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (41, 303, 'Glava', 'Recept ZZZS', 0, 0, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- regions of a new form (the form 43 before it has none)
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (42, 304, 'Glava', 'Delovni nalog', 0, 0, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (42, 305, 'Telo', NULL, 0, 40, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Parameters (PARAM): KA007PAR, PR107PAR values, PR207EXT extensions
-- The refresh only adds parameters whose CLASS007 and ATTR_007 have no active row in the target.
-- ====================================================================================================

-- VRBA.KA007PAR: parameter definitions
-- exists in target with other values: left alone
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (1001, 'BOL', 'IZPIS', 'TISKALNIK', 'Privzeti tiskalnik za izpise', 'WKS', NULL, NULL, '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: new, with values, extensions and a department-dependent value
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (1002, 'AMB', 'NAROCANJE', 'MAX_CAKALNA', 'Najdaljša dopustna čakalna doba v dneh', 'ODD', NULL, NULL, '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: new, without values (between parameters that have values)
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (1003, 'BOL', 'IZPIS', 'LOGO', 'Logotip na izpisih', '0000', NULL, NULL, '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: new, long DESCL007
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (1004, 'LAB', 'LAB', 'ENOTA_REZ', 'Enota za izpis rezultatov', '0000', NULL, 'Enota, v kateri se izpisujejo laboratorijski rezultati na izvidih in v pregledu rezultatov. Veljavne vrednosti so mmol/L, mg/dL in g/L; pri spremembi enote je treba ponovno preveriti referenčne vrednosti vseh preiskav v šifrantu KA055LAB, sicer so opozorila na izvidu napačna. Parameter velja za vse delovne postaje laboratorija, razen kjer je določen posebej po oddelku. Šumniki: čšž ČŠŽ ćđ.', '1', to_date('14.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: the same CLASS007 and ATTR_007 a second time (a real run stores the first only)
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (1005, 'LAB2', 'LAB', 'ENOTA_REZ', 'Enota za izpis rezultatov (2. laboratorij)', '0000', NULL, NULL, '1', to_date('14.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- only inactive in target: handled as new
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (1006, 'SYS', 'SISTEM', 'VERZIJA', 'Verzija podatkovnega modela', '0000', NULL, NULL, '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: value with USERDEF1 other than INT and an extension
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (1007, 'AMB', 'NAROCANJE', 'OBVESTILO_SMS', 'Pošlji SMS obvestilo ob naročilu', '0000', NULL, NULL, '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: inactive
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (1008, 'SYS', 'SISTEM', 'STARO', 'Opuščen parameter', '0000', NULL, NULL, '0', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PR107PAR: parameter values (DEPEN107 0000 = default)
-- exists in target with other values: left alone
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2001, 1001, 'BOL', 'IZPIS', 'TISKALNIK', '0000', NULL, NULL, 'INT', 'C', '\\srv-print\amb1', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: new, with values, extensions and a department-dependent value
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2002, 1002, 'AMB', 'NAROCANJE', 'MAX_CAKALNA', '0000', NULL, NULL, 'INT', 'N', '90', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2003, 1002, 'AMB', 'NAROCANJE', 'MAX_CAKALNA', '0102', NULL, NULL, 'INT', 'N', '60', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2004, 1002, 'AMB', 'NAROCANJE', 'MAX_CAKALNA', '0000', 'PC-INT-03', NULL, 'UKC', 'N', '30', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2005, 1002, 'AMB', 'NAROCANJE', 'MAX_CAKALNA', '0201', NULL, NULL, 'INT', 'N', '120', '0', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: new, long DESCL007
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2006, 1004, 'LAB', 'LAB', 'ENOTA_REZ', '0000', NULL, 5, 'INT', 'NUM', 'mmol/L', '1', to_date('14.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: the same CLASS007 and ATTR_007 a second time (a real run stores the first only)
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2007, 1005, 'LAB2', 'LAB', 'ENOTA_REZ', '0000', NULL, 6, 'INT', 'NUM', 'mg/dL', '1', to_date('14.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- only inactive in target: handled as new
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2008, 1006, 'SYS', 'SISTEM', 'VERZIJA', '0000', NULL, NULL, 'INT', 'C', '2025.2', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: value with USERDEF1 other than INT and an extension
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2009, 1007, 'AMB', 'NAROCANJE', 'OBVESTILO_SMS', '0000', NULL, NULL, 'UKC', 'L', 'D', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: inactive
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (2010, 1008, 'SYS', 'SISTEM', 'STARO', '0000', NULL, NULL, 'INT', 'C', 'x', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PR207EXT: extensions of parameter values
-- missing in target: new, with values, extensions and a department-dependent value
INSERT INTO VRBA.PR207EXT (SIFRA207, SIFRA107, VAL1_207, STAT_207, DATUMIPL, USER_IPL) VALUES (3001, 2002, 'Obvestilo pacientu ob naročilu: Spoštovani, naročeni ste na pregled v ambulanti. Prosimo, da s seboj prinesete kartico zdravstvenega zavarovanja, napotnico in vse izvide zadnjih šestih mesecev. Če se pregleda ne morete udeležiti, vas prosimo, da termin odpoveste vsaj 24 ur prej po telefonu ali po elektronski pošti; neopravičen izostanek lahko vpliva na čas vašega naslednjega naročila. Čakalna doba za prvi pregled je objavljena na spletni strani zavoda. Hvala za razumevanje. Šumniki: čšž ČŠŽ ćđ.', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PR207EXT (SIFRA207, SIFRA107, VAL1_207, STAT_207, DATUMIPL, USER_IPL) VALUES (3002, 2002, 'Druga razširitev: ni prenesena, prenese se le prva.', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PR207EXT (SIFRA207, SIFRA107, VAL1_207, STAT_207, DATUMIPL, USER_IPL) VALUES (3003, 2004, 'Velja le za delovno postajo PC-INT-03.', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: value with USERDEF1 other than INT and an extension
INSERT INTO VRBA.PR207EXT (SIFRA207, SIFRA107, VAL1_207, STAT_207, DATUMIPL, USER_IPL) VALUES (3004, 2009, 'Besedilo: Vaš termin je {DATUM} ob {URA}.', '1', to_date('10.01.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Medical-data analyses (ANALIZEHC): PR908CXR definitions and I_XML_X03 XML texts
-- Definitions are found by CODE_908, their HC by CODE_055; every definition found counts as changed.
-- ====================================================================================================

-- VRBA.PR908CXR: analysis definitions
-- in both: found, counted as changed and overwritten (mark "*")
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (101, NULL, 5501, 201, 'Poročilo o obiskih po ambulantah', 'AN', 'ODDELEK IN (0101,0102)', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), '1', to_date('18.03.2025 16:45:12','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'POR_01');
-- in both with equal texts: still counted as changed
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (102, NULL, 5501, 202, 'Čakalne dobe po dejavnostih', 'AN', NULL, to_date('05.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), '1', to_date('05.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'POR_07');
-- missing in target: new; XML text longer than 4000 characters
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (103, NULL, 5502, 203, 'Analiza diagnoz po MKB-10', 'AN', NULL, to_date('01.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), '1', to_date('21.03.2025 09:03:55','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'AND_02');
-- missing in target: shares its SIFRAX03 with AND_02, gets an XML row of its own
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (104, NULL, 5502, 203, 'Analiza diagnoz - otroci do 15 let', 'AN', NULL, to_date('01.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), '1', to_date('21.03.2025 09:04:10','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'AND_06');
-- missing in target, and its HC HC-BOL too: skipped without a count
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (105, NULL, 5503, 204, 'Bolniški stalež po oddelkih', 'AN', NULL, to_date('01.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), '1', to_date('11.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'BOD_03');
-- not prepared: CODE_908 is NULL
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (106, NULL, 5504, 205, 'Delovna analiza laboratorija', 'AN', NULL, to_date('01.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), '1', to_date('11.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', NULL);
-- not prepared: inactive
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (107, NULL, 5501, 206, 'Staro poročilo', 'AN', NULL, to_date('01.12.2023 00:00:00','DD.MM.YYYY HH24:MI:SS'), '0', to_date('11.12.2023 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'POR_05');

-- VRBA.I_XML_X03: XML texts of the analyses
-- in both: found, counted as changed and overwritten (mark "*")
INSERT INTO VRBA.I_XML_X03 (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES (201, 'ANALIZA', '<?xml version="1.0" encoding="UTF-8"?><analiza verzija="2">  <naslov>Obiski po ambulantah</naslov>  <opis>Analiza medicinskih podatkov; podatki iz obravnav v izbranem obdobju, združeni po oddelkih in diagnozah. Šumniki: č š ž Č Š Ž ć đ.</opis>  <vir tabela="PR908CXR" pogled="V_OBRAVNAVE"/>  <stolpci><stolpec zap="1" ime="S01" naziv="Šifra oddelka" tip="C" sirina="10" sortiranje="narascajoce" skupina="D"/><stolpec zap="2" ime="S02" naziv="Naziv oddelka" tip="C" sirina="17" sortiranje="brez" skupina="N"/><stolpec zap="3" ime="S03" naziv="Datum obravnave" tip="C" sirina="24" sortiranje="brez" skupina="N"/><stolpec zap="4" ime="S04" naziv="Šifra diagnoze (MKB-10)" tip="C" sirina="31" sortiranje="narascajoce" skupina="N"/><stolpec zap="5" ime="S05" naziv="Opis diagnoze" tip="C" sirina="38" sortiranje="brez" skupina="N"/><stolpec zap="6" ime="S06" naziv="Spol" tip="C" sirina="45" sortiranje="brez" skupina="D"/>  </stolpci>  <pogoji>    <pogoj stolpec="S03" operator="med" vrednost1="01.01.2025" vrednost2="31.12.2025"/>  </pogoji></analiza>', '1', to_date('18.03.2025 16:45:12','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- in both with equal texts: still counted as changed
INSERT INTO VRBA.I_XML_X03 (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES (202, 'ANALIZA', '<?xml version="1.0" encoding="UTF-8"?><analiza verzija="2">  <naslov>Čakalne dobe</naslov>  <opis>Analiza medicinskih podatkov; podatki iz obravnav v izbranem obdobju, združeni po oddelkih in diagnozah. Šumniki: č š ž Č Š Ž ć đ.</opis>  <vir tabela="PR908CXR" pogled="V_OBRAVNAVE"/>  <stolpci><stolpec zap="1" ime="S01" naziv="Šifra oddelka" tip="C" sirina="10" sortiranje="narascajoce" skupina="D"/><stolpec zap="2" ime="S02" naziv="Naziv oddelka" tip="C" sirina="17" sortiranje="brez" skupina="N"/><stolpec zap="3" ime="S03" naziv="Datum obravnave" tip="C" sirina="24" sortiranje="brez" skupina="N"/>  </stolpci>  <pogoji>    <pogoj stolpec="S03" operator="med" vrednost1="01.01.2025" vrednost2="31.12.2025"/>  </pogoji></analiza>', '1', to_date('05.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: new; XML text longer than 4000 characters
INSERT INTO VRBA.I_XML_X03 (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES (203, 'ANALIZA', TO_CLOB('<?xml version="1.0" encoding="UTF-8"?><analiza verzija="2">  <naslov>Analiza diagnoz po MKB-10</naslov>  <opis>Analiza medicinskih podatkov; podatki iz obravnav v izbranem obdobju, združeni po oddelkih in diagnozah. Šumniki: č š ž Č Š Ž ć đ.</opis>  <vir tabela="PR908CXR" pogled="V_OBRAVNAVE"/>  <stolpci><stolpec zap="1" ime="S01" naziv="Šifra oddelka" tip="C" sirina="10" sortiranje="narascajoce" skupina="D"/><stolpec zap="2" ime="S02" naziv="Naziv oddelka" tip="C" sirina="17" sortiranje="brez" skupina="N"/><stolpec zap="3" ime="S03" naziv="Datum obravnave" tip="C" sirina="24" sortiranje="brez" skupina="N"/><stolpec zap="4" ime="S04" naziv="Šifra diagnoze (MKB-10)" tip="C" sirina="31" sortiranje="narascajoce" skupina="N"/><stolpec zap="5" ime="S05" naziv="Opis diagnoze" tip="C" sirina="38" sortiranje="brez" skupina="N"/><stolpec zap="6" ime="S06" naziv="Spol" tip="C" sirina="45" sortiranje="brez" skupina="D"/><stolpec zap="7" ime="S07" naziv="Starostna skupina" tip="C" sirina="12" sortiranje="narascajoce" skupina="N"/><stolpec zap="8" ime="S08" naziv="Število obiskov" tip="N" sirina="19" sortiranje="brez" skupina="N"/><stolpec zap="9" ime="S09" naziv="Število prvih pregledov" tip="N" sirina="26" sortiranje="brez" skupina="N"/><stolpec zap="10" ime="S10" naziv="Število kontrolnih pregledov" tip="N" sirina="33" sortiranje="narascajoce" skupina="N"/><stolpec zap="11" ime="S11" naziv="Povprečna čakalna doba" tip="C" sirina="40" sortiranje="brez" skupina="D"/><stolpec zap="12" ime="S12" naziv="Napotni zdravnik" tip="C" sirina="47" sortiranje="brez" skupina="N"/><stolpec zap="13" ime="S13" naziv="Izvajalec" tip="C" sirina="14" sortiranje="narascajoce" skupina="N"/><stolpec zap="14" ime="S14" naziv="Plačnik" tip="C" sirina="21" sortiranje="brez" skupina="N"/><stolpec zap="15" ime="S15" naziv="Vrsta zavarovanja" tip="C" sirina="28" sortiranje="brez" skupina="N"/><stolpec zap="16" ime="S16" naziv="Občina prebivališča" tip="C" sirina="35" sortiranje="narascajoce" skupina="D"/><stolpec zap="17" ime="S17" naziv="Država" tip="C" sirina="42" sortiranje="brez" skupina="N"/><stolpec zap="18" ime="S18" naziv="Čas začetka" tip="C" sirina="49" sortiranje="brez" skupina="N"/><stolpec zap="19" ime="S19" naziv="Čas konca" tip="C" sirina="16" sortiranje="narascajoce" skupina="N"/><stolpec zap="20" ime="S20" naziv="Opomba" tip="C" sirina="23" sortiranje="brez" skupina="N"/><stolpec zap="21" ime="S21" naziv="Šifra oddelka" tip="C" sirina="30" sortiranje="brez" skupina="D"/><stolpe') || TO_CLOB('c zap="22" ime="S22" naziv="Naziv oddelka" tip="C" sirina="37" sortiranje="narascajoce" skupina="N"/><stolpec zap="23" ime="S23" naziv="Datum obravnave" tip="C" sirina="44" sortiranje="brez" skupina="N"/><stolpec zap="24" ime="S24" naziv="Šifra diagnoze (MKB-10)" tip="C" sirina="11" sortiranje="brez" skupina="N"/><stolpec zap="25" ime="S25" naziv="Opis diagnoze" tip="C" sirina="18" sortiranje="narascajoce" skupina="N"/><stolpec zap="26" ime="S26" naziv="Spol" tip="C" sirina="25" sortiranje="brez" skupina="D"/><stolpec zap="27" ime="S27" naziv="Starostna skupina" tip="C" sirina="32" sortiranje="brez" skupina="N"/><stolpec zap="28" ime="S28" naziv="Število obiskov" tip="N" sirina="39" sortiranje="narascajoce" skupina="N"/><stolpec zap="29" ime="S29" naziv="Število prvih pregledov" tip="N" sirina="46" sortiranje="brez" skupina="N"/><stolpec zap="30" ime="S30" naziv="Število kontrolnih pregledov" tip="N" sirina="13" sortiranje="brez" skupina="N"/><stolpec zap="31" ime="S31" naziv="Povprečna čakalna doba" tip="C" sirina="20" sortiranje="narascajoce" skupina="D"/><stolpec zap="32" ime="S32" naziv="Napotni zdravnik" tip="C" sirina="27" sortiranje="brez" skupina="N"/><stolpec zap="33" ime="S33" naziv="Izvajalec" tip="C" sirina="34" sortiranje="brez" skupina="N"/><stolpec zap="34" ime="S34" naziv="Plačnik" tip="C" sirina="41" sortiranje="narascajoce" skupina="N"/><stolpec zap="35" ime="S35" naziv="Vrsta zavarovanja" tip="C" sirina="48" sortiranje="brez" skupina="N"/><stolpec zap="36" ime="S36" naziv="Občina prebivališča" tip="C" sirina="15" sortiranje="brez" skupina="D"/>  </stolpci>  <pogoji>    <pogoj stolpec="S03" operator="med" vrednost1="01.01.2025" vrednost2="31.12.2025"/>  </pogoji></analiza>'), '1', to_date('21.03.2025 09:03:55','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target, and its HC HC-BOL too: skipped without a count
INSERT INTO VRBA.I_XML_X03 (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES (204, 'ANALIZA', '<?xml version="1.0" encoding="UTF-8"?><analiza verzija="2">  <naslov>Bolniški stalež</naslov>  <opis>Analiza medicinskih podatkov; podatki iz obravnav v izbranem obdobju, združeni po oddelkih in diagnozah. Šumniki: č š ž Č Š Ž ć đ.</opis>  <vir tabela="PR908CXR" pogled="V_OBRAVNAVE"/>  <stolpci><stolpec zap="1" ime="S01" naziv="Šifra oddelka" tip="C" sirina="10" sortiranje="narascajoce" skupina="D"/><stolpec zap="2" ime="S02" naziv="Naziv oddelka" tip="C" sirina="17" sortiranje="brez" skupina="N"/><stolpec zap="3" ime="S03" naziv="Datum obravnave" tip="C" sirina="24" sortiranje="brez" skupina="N"/><stolpec zap="4" ime="S04" naziv="Šifra diagnoze (MKB-10)" tip="C" sirina="31" sortiranje="narascajoce" skupina="N"/><stolpec zap="5" ime="S05" naziv="Opis diagnoze" tip="C" sirina="38" sortiranje="brez" skupina="N"/>  </stolpci>  <pogoji>    <pogoj stolpec="S03" operator="med" vrednost1="01.01.2025" vrednost2="31.12.2025"/>  </pogoji></analiza>', '1', to_date('11.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: CODE_908 is NULL
INSERT INTO VRBA.I_XML_X03 (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES (205, 'ANALIZA', '<?xml version="1.0" encoding="UTF-8"?><analiza verzija="2">  <naslov>Laboratorij</naslov>  <opis>Analiza medicinskih podatkov; podatki iz obravnav v izbranem obdobju, združeni po oddelkih in diagnozah. Šumniki: č š ž Č Š Ž ć đ.</opis>  <vir tabela="PR908CXR" pogled="V_OBRAVNAVE"/>  <stolpci><stolpec zap="1" ime="S01" naziv="Šifra oddelka" tip="C" sirina="10" sortiranje="narascajoce" skupina="D"/><stolpec zap="2" ime="S02" naziv="Naziv oddelka" tip="C" sirina="17" sortiranje="brez" skupina="N"/>  </stolpci>  <pogoji>    <pogoj stolpec="S03" operator="med" vrednost1="01.01.2025" vrednost2="31.12.2025"/>  </pogoji></analiza>', '1', to_date('11.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: inactive
INSERT INTO VRBA.I_XML_X03 (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES (206, 'ANALIZA', '<?xml version="1.0" encoding="UTF-8"?><analiza verzija="2">  <naslov>Staro</naslov>  <opis>Analiza medicinskih podatkov; podatki iz obravnav v izbranem obdobju, združeni po oddelkih in diagnozah. Šumniki: č š ž Č Š Ž ć đ.</opis>  <vir tabela="PR908CXR" pogled="V_OBRAVNAVE"/>  <stolpci><stolpec zap="1" ime="S01" naziv="Šifra oddelka" tip="C" sirina="10" sortiranje="narascajoce" skupina="D"/><stolpec zap="2" ime="S02" naziv="Naziv oddelka" tip="C" sirina="17" sortiranje="brez" skupina="N"/>  </stolpci>  <pogoji>    <pogoj stolpec="S03" operator="med" vrednost1="01.01.2025" vrednost2="31.12.2025"/>  </pogoji></analiza>', '1', to_date('11.12.2023 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Palettes (PALETE): KA116PAL palettes, PO116NHC links, KA011NHC services
-- Everything is found by code (CODE_116, CODE_011, CODE_031, CODE_010, CODE_170); nothing is updated.
-- ====================================================================================================

-- VRBA.KA011NHC: services (also used by the groups and the 023 groups)
-- in both
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (11001, 'E0001', 'S', 'Prvi pregled', '302001', 1, 'E0001', 'T', '01', NULL, 2, '1', '1.00', '01', '760100', to_date('02.01.2025 08:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', NULL, '1', 'Prvi pregled', NULL, NULL);
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (11002, 'E0002', 'S', 'Ponovni pregled', '302001', 1, 'E0002', 'T', '01', NULL, 2, '1', '1.00', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', NULL, '1', 'Ponovni pregled', NULL, NULL);
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (11003, 'L0101', 'S', 'Hemogram (kompletna krvna slika)', '302008', 1, 'L0101', 'T', '01', NULL, 2, '1', '1.00', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', 21, '1', 'Hemogram (kompletna krvna slika)', NULL, NULL);
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (11004, 'L0201', 'S', 'Glukoza v venski krvi', '302008', 1, 'L0201', 'T', '01', NULL, 2, '1', '1.00', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', NULL, '1', 'Glukoza v venski krvi', NULL, NULL);
-- missing in target: new, without article (CODE_010 blank, inserted with NULL)
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (11005, 'L0102', 'S', 'Sedimentacija eritrocitov', '302008', 1, 'L0102', 'T', '01', NULL, 2, '1', '1.00', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', NULL, '1', 'Sedimentacija eritrocitov', NULL, NULL);
-- missing in target: new, INFO_011 longer than 255 characters
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (11006, 'K0301', 'S', 'Prevez rane', '306007', 1, 'K0301', 'T', '01', NULL, 3, '1', '0.75', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', 21, '1', 'Prevez rane', NULL, 'Prevez rane vključuje odstranitev starega povoja, pregled in čiščenje rane s fiziološko raztopino, oceno celjenja (rdečina, izcedek, vonj, robovi rane) ter namestitev novega sterilnega povoja. Pri znakih okužbe medicinska sestra obvesti zdravnika, ki odloči o odvzemu brisa. Material se obračuna posebej po porabi (artikel ART001). Storitev lahko izvaja diplomirana medicinska sestra samostojno na podlagi delovnega naloga. Šumniki: čšž ČŠŽ ćđ.');
-- missing in target, its article ART003 too: "Ni artikla"
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (11007, 'K0302', 'S', 'Šivanje rane', '306007', 1, 'K0302', 'T', '01', NULL, 3, '1', '1.50', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', 23, '1', 'Šivanje rane', NULL, NULL);
-- missing in target, its tax DDV5 too: "Ni davka"
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (11008, 'T0501', 'M', 'Izdaja zdravil ob pregledu', '302001', 1, 'T0501', 'T', '01', NULL, 5, '1', '0.10', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', 22, '1', 'Izdaja zdravil ob pregledu', NULL, NULL);
-- missing in target: new
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (11009, 'G0401', 'S', 'Ginekološki pregled', '306007', 1, 'G0401', 'T', '01', NULL, 2, '1', '1.20', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', NULL, '1', 'Ginekološki pregled', NULL, NULL);

-- VRBA.KA116PAL: palettes of services
-- in both
INSERT INTO VRBA.KA116PAL (SIFRA116, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031, DATUMIPL, USER_IPL) VALUES (101, '12', 'Splošna ambulanta - pregledi', 'D', '1', 11, to_date('20.01.2025 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; its code ends the code 12, so listing 12 selects it too
INSERT INTO VRBA.KA116PAL (SIFRA116, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031, DATUMIPL, USER_IPL) VALUES (102, '2', 'Laboratorij - osnovne preiskave', 'D', '1', 13, to_date('20.01.2025 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.KA116PAL (SIFRA116, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031, DATUMIPL, USER_IPL) VALUES (103, 'A7', 'Kirurgija - mali posegi', 'D', '1', 14, to_date('20.01.2025 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target, its department 0401 too: "Ni oddelka"
INSERT INTO VRBA.KA116PAL (SIFRA116, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031, DATUMIPL, USER_IPL) VALUES (104, 'G1', 'Ginekologija', 'D', '1', 17, to_date('20.01.2025 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- without department (SIFRA031 NULL): "Ni oddelka" with an empty code
INSERT INTO VRBA.KA116PAL (SIFRA116, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031, DATUMIPL, USER_IPL) VALUES (105, 'X9', 'Splošna paleta brez oddelka', 'D', '1', NULL, to_date('20.01.2025 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- CODE_116 NULL: selected by any code list (instr finds ","), never found by code, so every refresh inserts it again
INSERT INTO VRBA.KA116PAL (SIFRA116, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031, DATUMIPL, USER_IPL) VALUES (106, NULL, 'Paleta brez šifre', 'D', '1', 11, to_date('20.01.2025 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO116NHC: services of the palettes
-- links of 12: E0002 missing in target
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (501, 101, 11001);
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (502, 101, 11002);
-- links of new palettes (L0102, K0301 new services: "Ni storitve" on the first refresh)
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (503, 102, 11003);
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (504, 102, 11005);
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (505, 102, 11004);
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (506, 103, 11006);
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (507, 103, 11007);
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (508, 103, 11001);
-- missing in target, its department 0401 too: "Ni oddelka"
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (509, 104, 11009);
-- without department (SIFRA031 NULL): "Ni oddelka" with an empty code
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (510, 105, 11008);
-- CODE_116 NULL: selected by any code list (instr finds ","), never found by code, so every refresh inserts it again
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (511, 106, 11001);

-- ====================================================================================================
-- Groups (GRUPE): KA061GRP groups, KA060AK0 activities, PO061GRP and PO061SPG links, KA055HC0 HCs,
-- PO065HC0 group-HC links, PO055SHC HC hierarchy (with a cycle), KA062NHC activity services,
-- KA055LAB laboratory data, KA062NHH HC services.
-- Rows travel by code; an existing target row is updated only when the source stamp is later
-- (KA055HC0 always, KA055LAB when the stamps differ, KA062NHH also when USER_IPL differs).
-- ====================================================================================================

-- VRBA.KA061GRP: groups; kinds H, L, T carry HCs, kinds A and h (lower case) do not
-- source stamp later than target: changed
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (61, 'AMB1', 'Splošna ambulanta 1', '1', 'N', 'A', '1', NULL, to_date('10.03.2025 09:12:44','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged (its code is the tail of AMB1, so listing AMB1 selects it too)
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (62, 'MB1', 'Mobilna enota 1', '1', 'N', 'A', '1', NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target stamp later: not updated
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (63, 'INT', 'Internistična ambulanta', '1', 'N', 'H', '1', NULL, to_date('01.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (64, 'LAB', 'Laboratorij', '1', 'N', 'L', '1', NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (65, 'KIR', 'Kirurški oddelek', '1', 'N', 'T', '1', NULL, to_date('05.03.2025 13:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; kind "h" carries no HC although it has HC links
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (66, 'GIN', 'Ginekološka ambulanta', '1', 'N', 'h', '1', NULL, to_date('05.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA060AK0: activities
-- source stamp later: changed; INFO_060 longer than 255 characters
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (601, 'AK1', 11, NULL, 'P', 'Prvi pregled', 'A', 'N', 'D', 15, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', 'Prvi pregled obsega anamnezo, klinični pregled po organskih sistemih, meritev krvnega tlaka, pulza in telesne temperature ter oceno splošnega stanja. Zdravnik ob koncu pregleda določi nadaljnjo obravnavo: napotitev k specialistu, laboratorijske preiskave ali kontrolni pregled. Čas pregleda je praviloma 15 minut, pri starejših od 65 let pa 20 minut. Pri otrocih do 6. leta starosti se pregled izvaja v prisotnosti staršev ali skrbnikov. Šifra storitve se obračuna ZZZS po veljavnem ceniku.', NULL, to_date('10.03.2025 09:12:44','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged (taken by the selector AK1 as well: substring test)
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (602, 'K1', 11, NULL, 'P', 'Kontrolni pregled', 'A', 'N', 'D', 10, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (603, 'AK2', 11, NULL, 'P', 'Preventivni pregled odraslih', 'A', 'N', 'D', 30, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (607, 'LAB1', 13, NULL, 'P', 'Odvzem venske krvi', 'A', 'N', 'D', 5, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; not selected when AMB1 lists AK1 and AK2
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (604, 'AK3', 11, NULL, 'P', 'Cepljenje odraslih', 'A', 'N', 'D', 15, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: no organisational unit (inserted with NULL SIFRA031)
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (605, 'SVET', NULL, NULL, 'P', 'Zdravstveno svetovanje', 'A', 'N', 'D', 15, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('17.02.2025 11:11:11','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target stamp later: not updated
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (606, 'EKG', 12, NULL, 'P', 'Snemanje EKG', 'A', 'N', 'D', 15, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('01.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (608, 'KIR1', 14, NULL, 'P', 'Prevez rane', 'A', 'N', 'D', 20, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('05.03.2025 13:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; its unit 0105 is inactive there: "Ni oddelka"
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (609, 'KIR2', 16, NULL, 'P', 'Ekscizija kožne spremembe', 'A', 'N', 'D', 45, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('05.03.2025 13:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; its unit 0401 is missing there: "Ni oddelka"
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (610, 'GIN1', 17, NULL, 'P', 'Ginekološki pregled', 'A', 'N', 'D', 20, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('05.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO061GRP: group-activity links
-- in both
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6001, 61, 601, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6002, 61, 602, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6003, 61, 603, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6004, 62, 601, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6005, 63, 606, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6006, 64, 607, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; AK3 not selected by the groups text
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6007, 61, 604, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; AK1 is shared by several groups
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6008, 63, 601, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6009, 63, 605, to_date('17.02.2025 11:11:11','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target (with their group)
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6010, 65, 608, to_date('05.03.2025 13:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6011, 65, 609, to_date('05.03.2025 13:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (6012, 66, 610, to_date('05.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO061SPG: group-unit links
-- source stamp later: changed
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (7001, 61, 11, 1, 'D', NULL, to_date('10.03.2025 09:12:44','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target stamp later: not updated
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (7002, 63, 12, 1, 'D', NULL, to_date('01.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (7003, 64, 13, 1, 'D', 'LAB-A', to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (7004, 63, 13, 2, 'D', 'LAB-A', to_date('01.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target (group too)
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (7005, 65, 14, 1, 'D', NULL, to_date('05.03.2025 13:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: unit inactive there, accepted by this step
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (7006, 65, 16, 2, 'D', NULL, to_date('05.03.2025 13:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: unit 0401 missing there: "Ni oddelka"
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (7007, 66, 17, 1, 'D', NULL, to_date('05.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA055HC0: HC entries (every existing one is updated)
-- in both (analyses)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5501, 'HC-AMB', 'D', '1', 'DEJAVNOST', 'P', 'D', 'Ambulantna obravnava', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- in both; INFO_055 longer than 255 characters
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5502, 'HC-INT', 'N', '2', 'DEJAVNOST', 'P', 'D', 'Internistični pregled', '1', 'Internistični pregled vključuje pregled srca in ožilja, pljuč ter trebušnih organov. Kriteriji za napotitev: sum na srčno popuščanje, motnje ritma, nepojasnjena dispneja, povišan krvni tlak, ki se ne odziva na zdravljenje z dvema zdraviloma. Pred pregledom naj ima bolnik izvid hemograma, elektrolitov, kreatinina in glukoze, ne starejši od 30 dni. Ob pregledu se po potrebi opravi EKG v mirovanju; ultrazvok srca in 24-urni Holter se naročita posebej. Izvid prejme izbrani osebni zdravnik v treh delovnih dneh (čšž ČŠŽ ćđ).', NULL, NULL, NULL, NULL, to_date('01.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- in both
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5505, 'HC-EKG', 'D', '2.1', 'DEJAVNOST', 'P', 'D', 'EKG v mirovanju', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5504, 'HC-LAB', 'N', '3', 'DEJAVNOST', 'P', 'D', 'Laboratorijske preiskave', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- in both (lab data and services)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5506, 'HC-KKS', 'D', '3.1', 'DEJAVNOST', 'P', 'D', 'Kompletna krvna slika', '1', NULL, 'KKS', NULL, NULL, 2, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- in both (lab data differs in stamp)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5507, 'HC-GLU', 'D', '3.2', 'DEJAVNOST', 'P', 'D', 'Glukoza na tešče', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target (child of HC-INT)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5508, 'HC-UZ', 'D', '2.2', 'DEJAVNOST', 'P', 'D', 'Ultrazvok srca', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; parent of HC-INT: closes the cycle HC-INT > HC-EKG > HC-HOLT > HC-INT
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5509, 'HC-HOLT', 'D', '2.1.1', 'DEJAVNOST', 'P', 'D', '24-urni Holter EKG', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; no lab data (no KA055LAB, no KA062NHH row is written)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5510, 'HC-SED', 'D', '3.3', 'DEJAVNOST', 'P', 'D', 'Sedimentacija', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- inactive older duplicate in source: the active HC-SED row is taken
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5511, 'HC-SED', 'D', '3.3', 'DEJAVNOST', 'P', 'D', 'Sedimentacija (stara)', '0', NULL, NULL, NULL, NULL, NULL, to_date('01.01.2018 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target (group KIR, kind T)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5512, 'HC-KIR', 'D', '4', 'DEJAVNOST', 'P', 'D', 'Kirurška oskrba', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; linked to GIN of kind "h" only, so never prepared
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5513, 'HC-GIN', 'D', '5', 'DEJAVNOST', 'P', 'D', 'Ginekološka obravnava', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target (analysis BOD_03 refers to it)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (5503, 'HC-BOL', 'D', '6', 'DEJAVNOST', 'P', 'D', 'Bolniški stalež', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO065HC0: group-HC links
-- source stamp later: changed
INSERT INTO VRBA.PO065HC0 (IDPO_065, SIFRA061, SIFRA055, ORDIN065, CARD_065, DATUMIPL, USER_IPL) VALUES (6501, 63, 5502, 1, 1, to_date('01.02.2025 08:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged
INSERT INTO VRBA.PO065HC0 (IDPO_065, SIFRA061, SIFRA055, ORDIN065, CARD_065, DATUMIPL, USER_IPL) VALUES (6502, 64, 5504, 1, 1, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.PO065HC0 (IDPO_065, SIFRA061, SIFRA055, ORDIN065, CARD_065, DATUMIPL, USER_IPL) VALUES (6503, 64, 5506, 2, 1, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO065HC0 (IDPO_065, SIFRA061, SIFRA055, ORDIN065, CARD_065, DATUMIPL, USER_IPL) VALUES (6504, 65, 5512, 1, 1, to_date('05.03.2025 13:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- not prepared: the group GIN is of kind "h"
INSERT INTO VRBA.PO065HC0 (IDPO_065, SIFRA061, SIFRA055, ORDIN065, CARD_065, DATUMIPL, USER_IPL) VALUES (6505, 66, 5513, 1, 1, to_date('05.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO055SHC: HC hierarchy: SIFRA055 child, SIFNA055 parent
-- same stamp: unchanged
INSERT INTO VRBA.PO055SHC (IDPO_055, SIFRA055, SIFNA055, ORDIN055, CARD_055, DATUMIPL, USER_IPL) VALUES (8501, 5505, 5502, 1, 1, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- source stamp later: changed
INSERT INTO VRBA.PO055SHC (IDPO_055, SIFRA055, SIFNA055, ORDIN055, CARD_055, DATUMIPL, USER_IPL) VALUES (8502, 5507, 5504, 2, 1, to_date('16.01.2025 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.PO055SHC (IDPO_055, SIFRA055, SIFNA055, ORDIN055, CARD_055, DATUMIPL, USER_IPL) VALUES (8503, 5508, 5502, 2, 1, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO055SHC (IDPO_055, SIFRA055, SIFNA055, ORDIN055, CARD_055, DATUMIPL, USER_IPL) VALUES (8504, 5509, 5505, 1, 1, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO055SHC (IDPO_055, SIFRA055, SIFNA055, ORDIN055, CARD_055, DATUMIPL, USER_IPL) VALUES (8506, 5506, 5504, 1, 1, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO055SHC (IDPO_055, SIFRA055, SIFNA055, ORDIN055, CARD_055, DATUMIPL, USER_IPL) VALUES (8507, 5510, 5504, 3, 1, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target: the cycle (HC-HOLT is parent of HC-INT); the walk writes each pair once
INSERT INTO VRBA.PO055SHC (IDPO_055, SIFRA055, SIFNA055, ORDIN055, CARD_055, DATUMIPL, USER_IPL) VALUES (8505, 5502, 5509, 1, 1, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA062NHC: services of activities
-- source stamp later: changed
INSERT INTO VRBA.KA062NHC (SIFRA062, SIFRA060, SIFRA011, KOL1_062, STAT_062, OBV__110, DAY__231, TYPE_231, TYPES231, DATUMIPL, USER_IPL) VALUES (6201, 601, 11001, 1, '1', 'D', NULL, NULL, NULL, to_date('10.03.2025 09:12:44','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged
INSERT INTO VRBA.KA062NHC (SIFRA062, SIFRA060, SIFRA011, KOL1_062, STAT_062, OBV__110, DAY__231, TYPE_231, TYPES231, DATUMIPL, USER_IPL) VALUES (6202, 602, 11002, 1, '1', 'D', NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA062NHC (SIFRA062, SIFRA060, SIFRA011, KOL1_062, STAT_062, OBV__110, DAY__231, TYPE_231, TYPES231, DATUMIPL, USER_IPL) VALUES (6203, 607, 11003, 1, '1', 'D', NULL, NULL, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO VRBA.KA062NHC (SIFRA062, SIFRA060, SIFRA011, KOL1_062, STAT_062, OBV__110, DAY__231, TYPE_231, TYPES231, DATUMIPL, USER_IPL) VALUES (6204, 606, 11002, 1, '1', 'D', NULL, NULL, NULL, to_date('01.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target; its service K0301 is missing there too: "Ni storitve" unless the palettes ran first
INSERT INTO VRBA.KA062NHC (SIFRA062, SIFRA060, SIFRA011, KOL1_062, STAT_062, OBV__110, DAY__231, TYPE_231, TYPES231, DATUMIPL, USER_IPL) VALUES (6205, 608, 11006, 1, '1', 'D', NULL, NULL, NULL, to_date('05.03.2025 13:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA055LAB: laboratory data of HCs (one row per HC)
-- same stamp: unchanged
INSERT INTO VRBA.KA055LAB (SIFRA055, IZVID055, SSIF_GP1, REF__055, REFMI055, REFMA055, VRMIN055, VRMAX055, VRED_055, TOL__055, OPOZ_055, PREV_055, STIZP055, STDEC055, RESUL055, SIFRA031, SIFRA, INSTRU, INSTR, LAB, ULAB, TIP_IZPIS, SK_IZPIS, RSIFRA, PIKE, RED, VKLOP, RMIMO055, RMAMO055, RMIZE055, RMAZE055, SIFRA069, DATUMIPL, USER_IPL) VALUES (5506, 'D', 'GP1', '4.0 - 10.0 x10^9/L', 4.0, 10.0, 0, 100.0, '10^9/L', 0.5, 1.25, 'N', '01', 1, NULL, 13, NULL, 3, 2, 1, 1, 1, 2, 'R01', 0, 10, 1, 4.0, 10.0, 4.0, 10.0, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- stamps differ: updated (even though the target stamp is later)
INSERT INTO VRBA.KA055LAB (SIFRA055, IZVID055, SSIF_GP1, REF__055, REFMI055, REFMA055, VRMIN055, VRMAX055, VRED_055, TOL__055, OPOZ_055, PREV_055, STIZP055, STDEC055, RESUL055, SIFRA031, SIFRA, INSTRU, INSTR, LAB, ULAB, TIP_IZPIS, SK_IZPIS, RSIFRA, PIKE, RED, VKLOP, RMIMO055, RMAMO055, RMIZE055, RMAZE055, SIFRA069, DATUMIPL, USER_IPL) VALUES (5507, 'D', 'GP1', '3.6 - 6.1 mmol/L', 3.6, 6.1, 0, 61.0, 'mmol/L', 0.5, 1.25, 'N', '01', 2, NULL, 13, NULL, 3, 2, 1, 1, 1, 2, 'R01', 0, 10, 1, 3.6, 6.1, 3.6, 6.1, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA062NHH: services of HCs
-- same stamp and user: unchanged
INSERT INTO VRBA.KA062NHH (SIFRA062, SIFRA055, SIFRA011, KOL1_062, STAT_062, DATUMIPL, USER_IPL) VALUES (9201, 5506, 11003, 1.5, '1', to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp, other USER_IPL: updated
INSERT INTO VRBA.KA062NHH (SIFRA062, SIFRA055, SIFRA011, KOL1_062, STAT_062, DATUMIPL, USER_IPL) VALUES (9202, 5507, 11004, 0.5, '1', to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Groups 023 (GRUPE023): KA023GRP groups, PO011HC0 HC links, PO023GRP service links
-- The target stamps these rows itself (sysdate, getUser); its KA023GRP insert leaves DATUMIPL empty.
-- ====================================================================================================

-- VRBA.KA023GRP: 023 groups
-- source stamp later: changed; its code is the tail of XG1, so listing XG1 alone selects it too
INSERT INTO VRBA.KA023GRP (SIFRA023, CODE_023, DESC_023, TYPE_023, STAT_023, USER_CRE, USER_IPL, DATUMIPL, DATUMCRE) VALUES (231, 'G1', 'Preventiva odraslih', 'PR', '1', 'VRBA', 'VRBA', to_date('12.03.2025 10:20:30','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));
-- DATUMIPL empty in target (as its insert leaves it): counts as older, changed
INSERT INTO VRBA.KA023GRP (SIFRA023, CODE_023, DESC_023, TYPE_023, STAT_023, USER_CRE, USER_IPL, DATUMIPL, DATUMCRE) VALUES (232, 'XG1', 'Preventiva otrok in mladostnikov', 'PR', '1', 'VRBA', 'VRBA', to_date('12.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));
-- missing in target
INSERT INTO VRBA.KA023GRP (SIFRA023, CODE_023, DESC_023, TYPE_023, STAT_023, USER_CRE, USER_IPL, DATUMIPL, DATUMCRE) VALUES (233, 'G2', 'Diabetološka obravnava', 'PR', '1', 'VRBA', 'VRBA', to_date('12.03.2025 10:20:30','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));

-- VRBA.PO011HC0: 023 group-HC links
-- source stamp later: changed
INSERT INTO VRBA.PO011HC0 (IDPO_011, SIFRA023, SIFRA055, ORDIN011, CARD_011, INF__011, STAT_011, USER_IPL, USER_CRE, DATUMIPL, DATUMCRE) VALUES (1101, 231, 5506, 1, 1, 'Enkrat letno', '1', 'VRBA', 'VRBA', to_date('12.03.2025 10:20:30','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));
-- missing in target
INSERT INTO VRBA.PO011HC0 (IDPO_011, SIFRA023, SIFRA055, ORDIN011, CARD_011, INF__011, STAT_011, USER_IPL, USER_CRE, DATUMIPL, DATUMCRE) VALUES (1102, 231, 5507, 2, 1, NULL, '1', 'VRBA', 'VRBA', to_date('12.03.2025 10:20:30','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));
-- missing in target (group too)
INSERT INTO VRBA.PO011HC0 (IDPO_011, SIFRA023, SIFRA055, ORDIN011, CARD_011, INF__011, STAT_011, USER_IPL, USER_CRE, DATUMIPL, DATUMCRE) VALUES (1103, 233, 5507, 1, 1, 'Na 3 mesece', '1', 'VRBA', 'VRBA', to_date('12.03.2025 10:20:30','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));
-- HC missing in target (no group carries it), STAT_011 0: counted as an error silently
INSERT INTO VRBA.PO011HC0 (IDPO_011, SIFRA023, SIFRA055, ORDIN011, CARD_011, INF__011, STAT_011, USER_IPL, USER_CRE, DATUMIPL, DATUMCRE) VALUES (1104, 232, 5503, 1, 1, NULL, '0', 'VRBA', 'VRBA', to_date('12.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));
-- HC missing in target (no group carries it), STAT_011 1: "NAPAKA : NE OBSTAJA HC"
INSERT INTO VRBA.PO011HC0 (IDPO_011, SIFRA023, SIFRA055, ORDIN011, CARD_011, INF__011, STAT_011, USER_IPL, USER_CRE, DATUMIPL, DATUMCRE) VALUES (1105, 232, 5513, 2, 1, NULL, '1', 'VRBA', 'VRBA', to_date('12.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));

-- VRBA.PO023GRP: 023 group-service links
-- same stamp: unchanged
INSERT INTO VRBA.PO023GRP (IDPO_023, SIFRA023, SIFRA011, STAT_023, USER_CRE, USER_IPL, DATUMIPL, DATUMCRE) VALUES (1231, 231, 11001, '1', 'VRBA', 'VRBA', to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));
-- missing in target
INSERT INTO VRBA.PO023GRP (IDPO_023, SIFRA023, SIFRA011, STAT_023, USER_CRE, USER_IPL, DATUMIPL, DATUMCRE) VALUES (1232, 233, 11004, '1', 'VRBA', 'VRBA', to_date('12.03.2025 10:20:30','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));
-- service missing in target: "NAPAKA : NE OBSTAJA STORITEV"
INSERT INTO VRBA.PO023GRP (IDPO_023, SIFRA023, SIFRA011, STAT_023, USER_CRE, USER_IPL, DATUMIPL, DATUMCRE) VALUES (1233, 232, 11007, '1', 'VRBA', 'VRBA', to_date('12.03.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));

-- ====================================================================================================
-- General table in the billing schema (FAKTUR.FA100ART), carried by a structure file
-- Key CODE_100 with the DATE DATOD100 (a price list by validity date); OPIS100 is a CLOB (memo field).
-- ====================================================================================================

-- FAKTUR.FA100ART: articles with prices
-- unchanged; OPIS100 longer than 255 characters
INSERT INTO FAKTUR.FA100ART (SIFRA100, CODE_100, NAZIV100, CENA_100, DAVEK100, DATOD100, OPIS100, DATUMIPL, USER_IPL) VALUES (101, 'ART001', 'Obvezilni material - komplet', 12.5, 22, to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'Komplet za prevez rane: sterilna gaza 10 x 10 cm (5 kosov), elastični povoj 8 cm, lepilni trak, fiziološka raztopina 10 ml, rokavice. Komplet se obračuna enkrat na prevez, ne glede na porabo posameznih delov. Rok uporabe je naveden na ovojnini; odprt komplet se zavrže. Dobavitelj: Sanolabor d.d., Ljubljana. Šumniki: čšž ČŠŽ ćđ.', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: CENA_100 (same code, another validity date is another row)
INSERT INTO FAKTUR.FA100ART (SIFRA100, CODE_100, NAZIV100, CENA_100, DAVEK100, DATOD100, OPIS100, DATUMIPL, USER_IPL) VALUES (102, 'ART001', 'Obvezilni material - komplet', 13.1, 22, to_date('01.07.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, to_date('20.06.2025 14:02:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- unchanged
INSERT INTO FAKTUR.FA100ART (SIFRA100, CODE_100, NAZIV100, CENA_100, DAVEK100, DATOD100, OPIS100, DATUMIPL, USER_IPL) VALUES (103, 'ART002', 'Zdravila - ampula', 4.2, 9.5, to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- missing in target
INSERT INTO FAKTUR.FA100ART (SIFRA100, CODE_100, NAZIV100, CENA_100, DAVEK100, DATOD100, OPIS100, DATUMIPL, USER_IPL) VALUES (104, 'ART003', 'Cepivo proti gripi', 18.9, 9.5, to_date('01.10.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, to_date('15.09.2025 09:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Run journal and numbering
-- ====================================================================================================

-- LUNA_UTIL.LUNA_ZVT: refresh runs: the last clean run ("N") of each kind is what a REPLIKACIJA list reads
-- clean runs
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('03.03.2025 02:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'SKS', 'N', 12);
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('03.03.2025 02:01:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'OBR', 'N', 4);
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('03.03.2025 02:02:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'PARAMETRI', 'N', 3);
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('10.03.2025 02:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'SKS', 'N', 11);
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('10.03.2025 02:05:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'GRUPE', 'N', 95);
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('10.03.2025 02:09:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'FAKTUR.FA100ART', 'N', 1);
-- runs with errors, later than the last clean run of their kind
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('17.03.2025 02:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'SKS', 'D', 14);
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('17.03.2025 02:05:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'GRUPE', 'D', 102);
-- only runs with errors: no last clean run of this kind
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('17.03.2025 02:03:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'MEDANALIZE', 'D', 6);
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('18.03.2025 14:12:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'MEDANALIZE', 'D', 5);

-- VRBA.KA999SEQ: numbering behind getSequence: the next key of a table is LAST_VAL + STEP_VAL;
-- every table that getSequence serves is seeded above its highest key, at different points per installation
-- seeded
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KG000SS0', 1100, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA901RAT', 4100, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA007PAR', 1100, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PR107PAR', 2100, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PR207EXT', 3100, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PR908CXR', 200, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('I_XML_X03', 300, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA011NHC', 11100, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA116PAL', 200, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO116NHC', 600, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA061GRP', 100, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA060AK0', 700, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO061GRP', 6100, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO061SPG', 7100, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA055HC0', 5600, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO065HC0', 6600, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO055SHC', 8600, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA062NHC', 6300, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA062NHH', 9300, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA023GRP', 300, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO011HC0', 1200, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO023GRP', 1300, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('FA100ART', 200, 1);
