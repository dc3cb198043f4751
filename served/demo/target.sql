-- ZVT demo installation "target": the installation that is refreshed from the source's files.
-- Schemas VRBA, FAKTUR and LUNA_UTIL. It lacks some rows, has others changed and numbers its
-- local keys (SIFRA/ID values and KA999SEQ starting points) differently from the source.
-- Oracle syntax: one statement per line, string literals, numbers, to_date(..., 'DD.MM.YYYY HH24:MI:SS'),
-- NULL, and TO_CLOB(...) || TO_CLOB(...) for texts longer than 4000 characters. UTF-8.
-- Load it after the schema of served/schema/ (see README.md). Row labels below say what each row shows;
-- "source" is the installation that prepares the transfer files, "target" the one that is refreshed.

-- ====================================================================================================
-- Users of the served system
-- ====================================================================================================

-- VRBA.ISEC_USERS: users; USERDEF1 chooses the log parameters after login
-- the demo login user: log parameters other than INT
INSERT INTO VRBA.ISEC_USERS (USERNAME, USERDEF1) VALUES ('VRBA', 'SBNM');
-- other users
INSERT INTO VRBA.ISEC_USERS (USERNAME, USERDEF1) VALUES ('ZVT', 'INT');
INSERT INTO VRBA.ISEC_USERS (USERNAME, USERDEF1) VALUES ('mnovak', NULL);

-- ====================================================================================================
-- Organisational units, articles and taxes (referenced by code by palettes and groups)
-- ====================================================================================================

-- VRBA.KR031ORG: organisational units
-- in both
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (311, '0101', 'Splošna ambulanta', '1');
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (312, '0102', 'Internistična ambulanta', '1');
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (313, '0201', 'Laboratorij', '1');
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (314, '0301', 'Kirurški oddelek', '1');
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (315, '0501', 'Lekarna', '1');
-- active in source, inactive in target (groups: activity "Ni oddelka", unit link accepted)
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (316, '0105', 'Kirurška ambulanta', '0');
-- inactive in both
INSERT INTO VRBA.KR031ORG (SIFRA031, CODE_031, DESC_031, STAT_031) VALUES (317, '0999', 'Ukinjena enota (do 2023)', '0');

-- VRBA.KA010RES: articles of services
-- in both
INSERT INTO VRBA.KA010RES (SIFRA010, CODE_010, DESC_010) VALUES (121, 'ART001', 'Obvezilni material');
INSERT INTO VRBA.KA010RES (SIFRA010, CODE_010, DESC_010) VALUES (122, 'ART002', 'Zdravila');

-- VRBA.PR170DK0: tax rates of services
-- in both
INSERT INTO VRBA.PR170DK0 (SIFRA170, CODE_170, STOP_170) VALUES (12, 'DDV0', 0);
INSERT INTO VRBA.PR170DK0 (SIFRA170, CODE_170, STOP_170) VALUES (13, 'DDV95', 9.5);
INSERT INTO VRBA.PR170DK0 (SIFRA170, CODE_170, STOP_170) VALUES (14, 'DDV22', 22);

-- ====================================================================================================
-- Common codebooks (SKS): KA000HED headers and KG000SS0 values
-- ====================================================================================================

-- VRBA.KA000HED: codebook headers, found by SIFRA000 among active headers
-- unchanged
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('SPOL', 1, 'Spol osebe', 'S', 'AMB', 'BOL', NULL, NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('DEJAVNOST', 20, 'Zdravstvene dejavnosti ZZZS', 'S', 'AMB', 'BOL', 'FAK', NULL, '1', to_date('03.03.2025 10:41:07','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: DESC_000
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('DRZAVA', 2, 'Drzave', 'S', 'AMB', 'BOL', NULL, NULL, '1', to_date('20.02.2025 08:05:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: PROD2000
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('OBCINA', 3, 'Občine Republike Slovenije', 'S', 'AMB', NULL, NULL, NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: DOL__000
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('ZAVAROV', 2, 'Vrste zdravstvenega zavarovanja', 'S', 'FAK', NULL, NULL, NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- active in source, only inactive in target: the refresh handles it as new
INSERT INTO VRBA.KA000HED (SIFRA000, DOL__000, DESC_000, TYPE_000, PROD1000, PROD2000, PROD3000, PROD4000, STAT_000, DATUMIPL, USER_IPL) VALUES ('NAC_PLAC', 1, 'Način plačila', 'S', 'FAK', NULL, NULL, NULL, '0', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KG000SS0: codebook values, found by SIFRA000 and rTrim(KLJUC000), first row in "order by stat_000 desc";
-- KLJUC000 is CHAR(20): every key is written blank-padded to 20 characters, as Oracle stores it
-- unchanged
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50001, 'SPOL', 'M                   ', 'moški', 'Moški spol', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50002, 'SPOL', 'Z                   ', 'ženski', 'Ženski spol', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50003, 'SPOL', 'N                   ', 'neznan', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50004, 'DRZAVA', 'SI                  ', 'Slovenija', 'Republika Slovenija', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50011, 'OBCINA', '061                 ', 'Ljubljana', 'Osrednjeslovenska', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50012, 'OBCINA', '070                 ', 'Maribor', 'Podravska', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50013, 'OBCINA', '011                 ', 'Celje', 'Savinjska', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50014, 'OBCINA', '085                 ', 'Novo mesto', 'Jugovzhodna Slovenija', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50016, 'DEJAVNOST', '302001              ', 'Splošna ambulanta', 'Osnovna zdravstvena dejavnost', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50017, 'DEJAVNOST', '306007              ', 'Dispanzer za žene', 'Osnovna zdravstvena dejavnost', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50019, 'ZAVAROV', 'OZZ                 ', 'Obvezno zdravstveno zavarovanje', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50020, 'ZAVAROV', 'DZZ                 ', 'Dopolnilno zdravstveno zavarovanje', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- unchanged: an inactive older duplicate in target; the active row is compared
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50005, 'DRZAVA', 'SI                  ', 'Slovenia', 'Republic of Slovenia', '0', to_date('01.01.2010 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: OPIS1000
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50006, 'DRZAVA', 'HR                  ', 'Hrvaška', 'Hrvatska', '1', to_date('20.02.2025 08:05:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: OPIS_000
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50007, 'DRZAVA', 'BA                  ', 'BiH', 'Bosna in Hercegovina', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50015, 'OBCINA', '050                 ', 'Koper', 'Obalno-kraška', '1', to_date('07.04.2025 11:20:31','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- inactive in target with equal texts: not touched
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50008, 'DRZAVA', 'IT                  ', 'Italija', 'Italijanska republika', '0', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- NULL-status duplicate in target: Oracle sorts NULL first in "order by stat_000 desc", so this row is the one compared (reported changed)
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50009, 'DRZAVA', 'HU                  ', 'Ogrska', NULL, NULL, to_date('05.05.2005 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'STARI');
-- active row equal to the source
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50010, 'DRZAVA', 'HU                  ', 'Madžarska', 'Madžarska', '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target, key of the full 20 characters (the update by the unpadded key matches it)
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50018, 'DEJAVNOST', 'DEJ-302008-SPL-AMB01', 'Splošna ambulanta v socialnovarstvenem zavodu', 'OZD', '1', to_date('03.03.2025 10:41:07','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- unchanged (header inactive in target)
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50021, 'NAC_PLAC', 'G                   ', 'Gotovina', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: OPIS_000 and OPIS1000
INSERT INTO VRBA.KG000SS0 (ID___000, SIFRA000, KLJUC000, OPIS_000, OPIS1000, STAT_000, DATUMIPL, USER_IPL) VALUES (50022, 'NAC_PLAC', 'O                   ', 'OZZ', NULL, '1', to_date('15.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Print forms (OBR): KA900REP forms, KA901RAT items, KA902RPR regions
-- Forms are found by DESC_900, items by ORDIN901, regions by DESC_902; the target numbers its keys
-- differently (new forms and regions get the highest key plus one, items getSequence).
-- ====================================================================================================

-- VRBA.KA900REP: print forms
-- unchanged
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (7, 'Napotnica', 10, 15, 0, 0, '1', NULL, 'NAP', 'TIzpisNapotnice', 'napotnica.rpt', 'D', NULL, NULL);
-- changed in target: LEFT_900 and PARAM900
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (8, 'Recept', 12, 20, 0, 0, '1', NULL, 'REC', 'TIzpisRecepta', 'recept.rpt', 'D', NULL, 'kopij=1');
-- unchanged: blank LEFT_900 against NULL; the name is active twice in target
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (9, 'Bolniški list', NULL, 12, 0, 0, '1', NULL, 'BOL', 'TIzpisBolniskega', 'bolniski.rpt', 'D', NULL, NULL);
-- target only: the second active form of the same name (the first row returned is compared)
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (11, 'Bolniški list', 8, 12, 0, 0, '1', NULL, 'BOL2', 'TIzpisBolniskega', 'bolniski_v2.rpt', 'N', NULL, NULL);
-- target only
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (10, 'Potrdilo o cepljenju', 10, 10, 0, 0, '1', NULL, 'CEP', 'TIzpisPotrdila', 'cepljenje.rpt', 'D', NULL, NULL);
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (12, 'Interni obrazec ambulante', 0, 0, 0, 0, '1', NULL, 'INT', 'TIzpisSplosni', 'interni.rpt', 'D', 'interni_2.rpt', NULL);

-- with regions but no items, first in key order: the item search of the next forms keeps its place
INSERT INTO VRBA.KA900REP (SIFRA900, DESC_900, LEFT_900, TOP_900, RELX_900, RELY_900, STAT_900, SIFRAX03, CODE_900, CLASS900, NAME_900, ACTIV900, NAME2900, PARAM900) VALUES (6, 'Obvestilo o izvidu', 0, 0, 0, 0, '1', NULL, 'OBV', 'TIzpisObvestila', 'obvestilo.rpt', 'D', NULL, NULL);

-- VRBA.KA901RAT: items of the print forms
-- unchanged
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (7, 9001, 'T', 20, 30, 40, NULL, 'Arial,9', NULL, 1, NULL, NULL, 'Priimek in ime', 'R40_1', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (7, 9003, 'T', 20, 40, 6, NULL, 'Arial,9', 'STAT=''1''', 3, NULL, NULL, 'Šifra diagnoze (MKB-10)', 'R40_3', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (8, 9004, 'T', 10, 20, 60, NULL, 'Arial,9', NULL, 1, NULL, NULL, 'Zdravilo', 'R41_1', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (8, 9005, 'N', 10, 25, 5, '9999', 'Arial,9', NULL, 2, '1', NULL, 'Količina', 'R41_2', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (9, 9006, 'T', 10, 10, 6, NULL, 'Arial,9', NULL, 1, NULL, NULL, 'Diagnoza', 'R44_1', '1');
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (9, 9007, 'D', 10, 15, 10, '99.99.9999', 'Arial,9', NULL, 2, NULL, NULL, 'Od datuma', 'R44_2', '1');
-- changed in target: FONT_901
INSERT INTO VRBA.KA901RAT (SIFRA900, SIFRA901, TYPE_901, AXISX901, AXISY901, LENG_901, PICT_901, FONT_901, COND_901, ORDIN901, DEFLT901, INFO901, DESC_901, RATID901, STAT_901) VALUES (7, 9002, 'D', 20, 35, 10, '99.99.9999', 'Times,10', NULL, 2, NULL, NULL, 'Datum rojstva', 'R40_2', '1');

-- VRBA.KA902RPR: regions of the print forms
-- the region of the form without items
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (6, 100, 'Glava', 'Obvestilo osebnemu zdravniku', 0, 0, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- unchanged
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (7, 101, 'Glava', 'Zdravstveni dom Ljubljana', 0, 0, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (9, 117, 'Glava', 'Potrdilo o upravičeni zadržanosti od dela', 0, 0, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- changed in target: INIT_902
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (7, 102, 'Noga', 'Podpis zdravnika', 0, 270, 0, 0, '1', to_date('12.09.2024 07:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target only: the highest region key
INSERT INTO VRBA.KA902RPR (SIFRA900, SIFRA902, DESC_902, INIT_902, LEFT_902, TOP__902, RELX_902, RELY_902, STAT_902, DATUMIPL, USER_IPL) VALUES (10, 130, 'Glava', 'Potrdilo o cepljenju', 0, 0, 0, 0, '1', to_date('01.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Parameters (PARAM): KA007PAR, PR107PAR values, PR207EXT extensions
-- The refresh only adds parameters whose CLASS007 and ATTR_007 have no active row in the target.
-- ====================================================================================================

-- VRBA.KA007PAR: parameter definitions
-- exists in target with other values: left alone
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (301, 'BOL', 'IZPIS', 'TISKALNIK', 'Privzeti tiskalnik za izpise', 'WKS', NULL, NULL, '1', to_date('02.06.2023 09:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- only inactive in target: handled as new
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (302, 'SYS', 'SISTEM', 'VERZIJA', 'Verzija podatkovnega modela', '0000', NULL, NULL, '0', to_date('02.06.2023 09:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target only
INSERT INTO VRBA.KA007PAR (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, STAT_007, DATUMIPL, USER_IPL) VALUES (303, 'BOL', 'IZPIS', 'KOPIJE', 'Število kopij izpisa', '0000', NULL, NULL, '1', to_date('02.06.2023 09:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PR107PAR: parameter values (DEPEN107 0000 = default)
-- exists in target with other values: left alone
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (801, 301, 'BOL', 'IZPIS', 'TISKALNIK', '0000', NULL, NULL, 'INT', 'C', 'HP-LaserJet-2', '1', to_date('02.06.2023 09:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (802, 301, 'BOL', 'IZPIS', 'TISKALNIK', '0101', NULL, NULL, 'INT', 'C', '\\srv-print\amb2', '1', to_date('02.06.2023 09:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- only inactive in target: handled as new
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (803, 302, 'SYS', 'SISTEM', 'VERZIJA', '0000', NULL, NULL, 'INT', 'C', '2023.1', '0', to_date('02.06.2023 09:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target only
INSERT INTO VRBA.PR107PAR (SIFRA107, SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31, USERDEF1, TIP__X31, VAL1_107, STAT_107, DATUMIPL, USER_IPL) VALUES (804, 303, 'BOL', 'IZPIS', 'KOPIJE', '0000', NULL, NULL, 'INT', 'N', '1', '1', to_date('02.06.2023 09:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PR207EXT: extensions of parameter values
-- target only
INSERT INTO VRBA.PR207EXT (SIFRA207, SIFRA107, VAL1_207, STAT_207, DATUMIPL, USER_IPL) VALUES (901, 804, 'Velja za vse izpise.', '1', to_date('02.06.2023 09:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Medical-data analyses (ANALIZEHC): PR908CXR definitions and I_XML_X03 XML texts
-- Definitions are found by CODE_908, their HC by CODE_055; every definition found counts as changed.
-- ====================================================================================================

-- VRBA.PR908CXR: analysis definitions
-- in both: found, counted as changed and overwritten (mark "*")
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (501, NULL, 15501, 601, 'Obiski po ambulantah', 'AN', 'ODDELEK IN (0101,0102)', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), '1', to_date('01.10.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'POR_01');
-- in both with equal texts: still counted as changed
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (502, NULL, 15501, NULL, 'Čakalne dobe po dejavnostih', 'AN', NULL, to_date('05.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), '1', to_date('05.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'POR_07');
-- target only
INSERT INTO VRBA.PR908CXR (SIFRA908, SIFRD908, SIFRA055, SIFRAX03, DESC_908, TYPE_908, FILTR908, DATE_908, STAT_908, DATUMIPL, USER_IPL, CODE_908) VALUES (503, NULL, 15502, 603, 'Lokalna analiza internistike', 'AN', NULL, to_date('01.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), '1', to_date('11.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'TGT_01');

-- VRBA.I_XML_X03: XML texts of the analyses
-- in both: found, counted as changed and overwritten (mark "*")
INSERT INTO VRBA.I_XML_X03 (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES (601, 'ANALIZA', '<?xml version="1.0" encoding="UTF-8"?><analiza verzija="2">  <naslov>Obiski po ambulantah</naslov>  <opis>Analiza medicinskih podatkov; podatki iz obravnav v izbranem obdobju, združeni po oddelkih in diagnozah. Šumniki: č š ž Č Š Ž ć đ.</opis>  <vir tabela="PR908CXR" pogled="V_OBRAVNAVE"/>  <stolpci><stolpec zap="1" ime="S01" naziv="Šifra oddelka" tip="C" sirina="10" sortiranje="narascajoce" skupina="D"/><stolpec zap="2" ime="S02" naziv="Naziv oddelka" tip="C" sirina="17" sortiranje="brez" skupina="N"/><stolpec zap="3" ime="S03" naziv="Datum obravnave" tip="C" sirina="24" sortiranje="brez" skupina="N"/><stolpec zap="4" ime="S04" naziv="Šifra diagnoze (MKB-10)" tip="C" sirina="31" sortiranje="narascajoce" skupina="N"/>  </stolpci>  <pogoji>    <pogoj stolpec="S03" operator="med" vrednost1="01.01.2025" vrednost2="31.12.2025"/>  </pogoji></analiza>', '1', to_date('01.10.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- in both with equal texts: still counted as changed
INSERT INTO VRBA.I_XML_X03 (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES (602, 'ANALIZA', '<?xml version="1.0" encoding="UTF-8"?><analiza verzija="2">  <naslov>Čakalne dobe</naslov>  <opis>Analiza medicinskih podatkov; podatki iz obravnav v izbranem obdobju, združeni po oddelkih in diagnozah. Šumniki: č š ž Č Š Ž ć đ.</opis>  <vir tabela="PR908CXR" pogled="V_OBRAVNAVE"/>  <stolpci><stolpec zap="1" ime="S01" naziv="Šifra oddelka" tip="C" sirina="10" sortiranje="narascajoce" skupina="D"/><stolpec zap="2" ime="S02" naziv="Naziv oddelka" tip="C" sirina="17" sortiranje="brez" skupina="N"/><stolpec zap="3" ime="S03" naziv="Datum obravnave" tip="C" sirina="24" sortiranje="brez" skupina="N"/>  </stolpci>  <pogoji>    <pogoj stolpec="S03" operator="med" vrednost1="01.01.2025" vrednost2="31.12.2025"/>  </pogoji></analiza>', '1', to_date('05.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target only
INSERT INTO VRBA.I_XML_X03 (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES (603, 'ANALIZA', '<?xml version="1.0" encoding="UTF-8"?><analiza verzija="2">  <naslov>Lokalna</naslov>  <opis>Analiza medicinskih podatkov; podatki iz obravnav v izbranem obdobju, združeni po oddelkih in diagnozah. Šumniki: č š ž Č Š Ž ć đ.</opis>  <vir tabela="PR908CXR" pogled="V_OBRAVNAVE"/>  <stolpci><stolpec zap="1" ime="S01" naziv="Šifra oddelka" tip="C" sirina="10" sortiranje="narascajoce" skupina="D"/><stolpec zap="2" ime="S02" naziv="Naziv oddelka" tip="C" sirina="17" sortiranje="brez" skupina="N"/>  </stolpci>  <pogoji>    <pogoj stolpec="S03" operator="med" vrednost1="01.01.2025" vrednost2="31.12.2025"/>  </pogoji></analiza>', '1', to_date('11.12.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- ====================================================================================================
-- Palettes (PALETE): KA116PAL palettes, PO116NHC links, KA011NHC services
-- Everything is found by code (CODE_116, CODE_011, CODE_031, CODE_010, CODE_170); nothing is updated.
-- ====================================================================================================

-- VRBA.KA011NHC: services (also used by the groups and the 023 groups)
-- in both
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (25001, 'E0001', 'S', 'Prvi pregled', '302001', 1, 'E0001', 'T', '01', NULL, 12, '1', '1.00', '01', '760100', to_date('02.01.2025 08:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', NULL, '1', 'Prvi pregled', NULL, NULL);
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (25002, 'E0002', 'S', 'Ponovni pregled', '302001', 1, 'E0002', 'T', '01', NULL, 12, '1', '1.00', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', NULL, '1', 'Ponovni pregled', NULL, NULL);
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (25003, 'L0101', 'S', 'Hemogram (kompletna krvna slika)', '302008', 1, 'L0101', 'T', '01', NULL, 12, '1', '1.00', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', 121, '1', 'Hemogram (kompletna krvna slika)', NULL, NULL);
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (25004, 'L0201', 'S', 'Glukoza v venski krvi', '302008', 1, 'L0201', 'T', '01', NULL, 12, '1', '1.00', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', NULL, '1', 'Glukoza v venski krvi', NULL, NULL);
-- target only
INSERT INTO VRBA.KA011NHC (SIFRA011, CODE_011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081, SSIF_P11, SSIF_Z07, SIFRA170, SSIF_Z17, COEF_011, SIFRA013, KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67, DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011) VALUES (25005, 'E0099', 'S', 'Lokalna storitev (ni v viru)', '302001', 1, 'E0099', 'T', '01', NULL, 14, '1', '2.00', '01', '760100', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, NULL, NULL, 'N', 'N', 122, '1', 'Lokalna storitev (ni v viru)', NULL, NULL);

-- VRBA.KA116PAL: palettes of services
-- in both
INSERT INTO VRBA.KA116PAL (SIFRA116, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031, DATUMIPL, USER_IPL) VALUES (41, '12', 'Splošna ambulanta - pregledi', 'D', '1', 311, to_date('20.01.2025 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target only
INSERT INTO VRBA.KA116PAL (SIFRA116, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031, DATUMIPL, USER_IPL) VALUES (42, 'T1', 'Lokalna paleta', 'D', '1', 312, to_date('20.01.2025 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO116NHC: services of the palettes
-- links of 12: E0002 missing in target
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (2001, 41, 25001);
-- target only
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (2002, 42, 25005);
INSERT INTO VRBA.PO116NHC (IDPO_116, SIFRA116, SIFRA011) VALUES (2003, 42, 25002);

-- ====================================================================================================
-- Groups (GRUPE): KA061GRP groups, KA060AK0 activities, PO061GRP and PO061SPG links, KA055HC0 HCs,
-- PO065HC0 group-HC links, PO055SHC HC hierarchy (with a cycle), KA062NHC activity services,
-- KA055LAB laboratory data, KA062NHH HC services.
-- Rows travel by code; an existing target row is updated only when the source stamp is later
-- (KA055HC0 always, KA055LAB when the stamps differ, KA062NHH also when USER_IPL differs).
-- ====================================================================================================

-- VRBA.KA061GRP: groups; kinds H, L, T carry HCs, kinds A and h (lower case) do not
-- source stamp later than target: changed
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (411, 'AMB1', 'Splošna amb. 1', '1', 'N', 'A', '1', NULL, to_date('02.02.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged (its code is the tail of AMB1, so listing AMB1 selects it too)
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (412, 'MB1', 'Mobilna enota 1', '1', 'N', 'A', '1', NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target stamp later: not updated
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (413, 'INT', 'Interna ambulanta', '1', 'N', 'H', '1', NULL, to_date('20.03.2025 14:30:00','DD.MM.YYYY HH24:MI:SS'), 'LOKALNI');
-- same stamp: unchanged
INSERT INTO VRBA.KA061GRP (SIFRA061, CODE_061, DESC_061, LEVEL231, EMPTY061, TYPE_061, STAT_061, SIFRA038, DATUMIPL, USER_IPL) VALUES (414, 'LAB', 'Laboratorij', '1', 'N', 'L', '1', NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA060AK0: activities
-- source stamp later: changed; INFO_060 longer than 255 characters
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (4101, 'AK1', 311, NULL, 'P', 'Prvi pregled', 'A', 'N', 'D', 15, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', 'Prvi pregled v ambulanti.', NULL, to_date('02.02.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged (taken by the selector AK1 as well: substring test)
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (4102, 'K1', 311, NULL, 'P', 'Kontrolni pregled', 'A', 'N', 'D', 10, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (4103, 'AK2', 311, NULL, 'P', 'Preventivni pregled odraslih', 'A', 'N', 'D', 30, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (4106, 'LAB1', 313, NULL, 'P', 'Odvzem venske krvi', 'A', 'N', 'D', 5, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- inactive older duplicate in target: "order by stat_060 desc" finds the active row first
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (4104, 'AK2', 311, NULL, 'P', 'Preventivni pregled (star)', 'A', 'N', 'D', 15, 'N', 'N', NULL, 'N', 'N', '0', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('01.01.2019 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target stamp later: not updated
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (4105, 'EKG', 312, NULL, 'P', 'EKG posnetek', 'A', 'N', 'D', 15, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('20.03.2025 14:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target only: linked to AMB1, the link is deleted by the closing pass
INSERT INTO VRBA.KA060AK0 (SIFRA060, CODE_060, SIFRA031, SIFR1061, TIP__060, OPIS_060, TIPIZ060, DOD__060, IZVID060, TRAJ_060, SOCT_060, CASE_060, SSIF_NE4, PREV_060, EXSTC060, STAT_060, TR_TP060, TR_PA060, TRTPR060, TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060, DATUMIPL, USER_IPL) VALUES (4107, 'STARA', 311, NULL, 'P', 'Stara aktivnost (ukinjena)', 'A', 'N', 'D', 15, 'N', 'N', NULL, 'N', 'N', '1', 5, 10, 0, 0, 0, 1, 'AMB', NULL, NULL, to_date('01.01.2020 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO061GRP: group-activity links
-- in both
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (41001, 411, 4101, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (41002, 411, 4102, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (41003, 411, 4103, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (41004, 412, 4101, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (41005, 413, 4105, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (41006, 414, 4106, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target only: not in the link files, deleted by the closing pass
INSERT INTO VRBA.PO061GRP (IDPO_061, SIFRA061, SIFRA060, DATUMIPL, USER_IPL) VALUES (41007, 411, 4107, to_date('01.01.2020 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO061SPG: group-unit links
-- source stamp later: changed
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (42001, 411, 311, 2, 'D', NULL, to_date('02.02.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target stamp later: not updated
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (42002, 413, 312, 3, 'D', NULL, to_date('20.03.2025 14:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (42003, 414, 313, 1, 'D', 'LAB-A', to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target only: not in the link files, deleted by the closing pass
INSERT INTO VRBA.PO061SPG (IDPO_061, SIFRA061, SIFRA031, ORDR_061, PERF_061, LABG_061, DATUMIPL, USER_IPL) VALUES (42004, 413, 314, 9, 'D', NULL, to_date('01.01.2020 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA055HC0: HC entries (every existing one is updated)
-- in both (analyses)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (15501, 'HC-AMB', 'D', '1', 'DEJAVNOST', 'P', 'D', 'Ambulantna obravnava', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- in both; INFO_055 longer than 255 characters
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (15502, 'HC-INT', 'N', '2', 'DEJAVNOST', 'P', 'D', 'Internistični pregled', '1', 'Internistični pregled.', NULL, NULL, NULL, NULL, to_date('20.03.2025 14:30:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- in both
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (15503, 'HC-EKG', 'D', '2.1', 'DEJAVNOST', 'P', 'D', 'EKG v mirovanju', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (15504, 'HC-LAB', 'N', '3', 'DEJAVNOST', 'P', 'D', 'Laboratorijske preiskave', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- in both (lab data and services)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (15505, 'HC-KKS', 'D', '3.1', 'DEJAVNOST', 'P', 'D', 'Kompletna krvna slika', '1', NULL, 'KKS', NULL, NULL, 2, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- NULL-status duplicate in target: Oracle sorts NULL first in "order by stat_055 desc", so this row is the one found and updated
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (15506, 'HC-KKS', 'D', '3.1', 'DEJAVNOST', 'P', 'D', 'Krvna slika (stara)', NULL, NULL, NULL, NULL, NULL, NULL, to_date('01.01.2015 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'STARI');
-- in both (lab data differs in stamp)
INSERT INTO VRBA.KA055HC0 (SIFRA055, CODE_055, KONC_055, STRU_055, SIFRA000, TYPE_055, VALID055, DESC_055, STAT_055, INFO_055, CRIT_055, COTX_055, COTXD055, COTXL055, DATUMIPL, USER_IPL) VALUES (15507, 'HC-GLU', 'D', '3.2', 'DEJAVNOST', 'P', 'D', 'Glukoza na tešče', '1', NULL, NULL, NULL, NULL, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO065HC0: group-HC links
-- source stamp later: changed
INSERT INTO VRBA.PO065HC0 (IDPO_065, SIFRA061, SIFRA055, ORDIN065, CARD_065, DATUMIPL, USER_IPL) VALUES (16501, 413, 15502, 5, 1, to_date('01.02.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged
INSERT INTO VRBA.PO065HC0 (IDPO_065, SIFRA061, SIFRA055, ORDIN065, CARD_065, DATUMIPL, USER_IPL) VALUES (16502, 414, 15504, 1, 1, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- target only: not in the link files, deleted by the closing pass
INSERT INTO VRBA.PO065HC0 (IDPO_065, SIFRA061, SIFRA055, ORDIN065, CARD_065, DATUMIPL, USER_IPL) VALUES (16503, 413, 15501, 9, 1, to_date('01.01.2020 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.PO055SHC: HC hierarchy: SIFRA055 child, SIFNA055 parent
-- same stamp: unchanged
INSERT INTO VRBA.PO055SHC (IDPO_055, SIFRA055, SIFNA055, ORDIN055, CARD_055, DATUMIPL, USER_IPL) VALUES (18501, 15503, 15502, 1, 1, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- source stamp later: changed
INSERT INTO VRBA.PO055SHC (IDPO_055, SIFRA055, SIFNA055, ORDIN055, CARD_055, DATUMIPL, USER_IPL) VALUES (18502, 15507, 15504, 2, 1, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA062NHC: services of activities
-- source stamp later: changed
INSERT INTO VRBA.KA062NHC (SIFRA062, SIFRA060, SIFRA011, KOL1_062, STAT_062, OBV__110, DAY__231, TYPE_231, TYPES231, DATUMIPL, USER_IPL) VALUES (16201, 4101, 25001, 1, '1', 'D', NULL, NULL, NULL, to_date('02.02.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp: unchanged
INSERT INTO VRBA.KA062NHC (SIFRA062, SIFRA060, SIFRA011, KOL1_062, STAT_062, OBV__110, DAY__231, TYPE_231, TYPES231, DATUMIPL, USER_IPL) VALUES (16202, 4102, 25002, 1, '1', 'D', NULL, NULL, NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
INSERT INTO VRBA.KA062NHC (SIFRA062, SIFRA060, SIFRA011, KOL1_062, STAT_062, OBV__110, DAY__231, TYPE_231, TYPES231, DATUMIPL, USER_IPL) VALUES (16203, 4106, 25003, 1, '1', 'D', NULL, NULL, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA055LAB: laboratory data of HCs (one row per HC)
-- same stamp: unchanged
INSERT INTO VRBA.KA055LAB (SIFRA055, IZVID055, SSIF_GP1, REF__055, REFMI055, REFMA055, VRMIN055, VRMAX055, VRED_055, TOL__055, OPOZ_055, PREV_055, STIZP055, STDEC055, RESUL055, SIFRA031, SIFRA, INSTRU, INSTR, LAB, ULAB, TIP_IZPIS, SK_IZPIS, RSIFRA, PIKE, RED, VKLOP, RMIMO055, RMAMO055, RMIZE055, RMAZE055, SIFRA069, DATUMIPL, USER_IPL) VALUES (15505, 'D', 'GP1', '4.0 - 10.0 x10^9/L', 4.0, 10.0, 0, 100.0, '10^9/L', 0.5, 1.25, 'N', '01', 1, NULL, 313, NULL, 3, 2, 1, 1, 1, 2, 'R01', 0, 10, 1, 4.0, 10.0, 4.0, 10.0, NULL, to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- stamps differ: updated (even though the target stamp is later)
INSERT INTO VRBA.KA055LAB (SIFRA055, IZVID055, SSIF_GP1, REF__055, REFMI055, REFMA055, VRMIN055, VRMAX055, VRED_055, TOL__055, OPOZ_055, PREV_055, STIZP055, STDEC055, RESUL055, SIFRA031, SIFRA, INSTRU, INSTR, LAB, ULAB, TIP_IZPIS, SK_IZPIS, RSIFRA, PIKE, RED, VKLOP, RMIMO055, RMAMO055, RMIZE055, RMAZE055, SIFRA069, DATUMIPL, USER_IPL) VALUES (15507, 'D', 'GP1', '3.6 - 6.1 mmol/L', 3.6, 6.1, 0, 61.0, 'mmol/L', 0.5, 1.25, 'N', '01', 2, NULL, 313, NULL, 3, 2, 1, 1, 1, 2, 'R01', 0, 10, 1, 3.6, 6.1, 3.6, 6.1, NULL, to_date('18.03.2025 12:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');

-- VRBA.KA062NHH: services of HCs
-- same stamp and user: unchanged
INSERT INTO VRBA.KA062NHH (SIFRA062, SIFRA055, SIFRA011, KOL1_062, STAT_062, DATUMIPL, USER_IPL) VALUES (19201, 15505, 25003, 1.5, '1', to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA');
-- same stamp, other USER_IPL: updated
INSERT INTO VRBA.KA062NHH (SIFRA062, SIFRA055, SIFRA011, KOL1_062, STAT_062, DATUMIPL, USER_IPL) VALUES (19202, 15507, 25004, 0.5, '1', to_date('15.01.2025 07:45:00','DD.MM.YYYY HH24:MI:SS'), 'LOKALNI');

-- ====================================================================================================
-- Groups 023 (GRUPE023): KA023GRP groups, PO011HC0 HC links, PO023GRP service links
-- The target stamps these rows itself (sysdate, getUser); its KA023GRP insert leaves DATUMIPL empty.
-- ====================================================================================================

-- VRBA.KA023GRP: 023 groups
-- source stamp later: changed; its code is the tail of XG1, so listing XG1 alone selects it too
INSERT INTO VRBA.KA023GRP (SIFRA023, CODE_023, DESC_023, TYPE_023, STAT_023, USER_CRE, USER_IPL, DATUMIPL, DATUMCRE) VALUES (731, 'G1', 'Preventiva odraslih (stara)', 'PR', '1', 'VRBA', 'VRBA', to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));
-- DATUMIPL empty in target (as its insert leaves it): counts as older, changed
INSERT INTO VRBA.KA023GRP (SIFRA023, CODE_023, DESC_023, TYPE_023, STAT_023, USER_CRE, USER_IPL, DATUMIPL, DATUMCRE) VALUES (732, 'XG1', 'Preventiva otrok', 'PR', '1', 'VRBA', NULL, NULL, to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));

-- VRBA.PO011HC0: 023 group-HC links
-- source stamp later: changed
INSERT INTO VRBA.PO011HC0 (IDPO_011, SIFRA023, SIFRA055, ORDIN011, CARD_011, INF__011, STAT_011, USER_IPL, USER_CRE, DATUMIPL, DATUMCRE) VALUES (2101, 731, 15505, 2, 1, NULL, '1', 'VRBA', 'VRBA', to_date('10.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));

-- VRBA.PO023GRP: 023 group-service links
-- same stamp: unchanged
INSERT INTO VRBA.PO023GRP (IDPO_023, SIFRA023, SIFRA011, STAT_023, USER_CRE, USER_IPL, DATUMIPL, DATUMCRE) VALUES (2231, 731, 25001, '1', 'VRBA', 'VRBA', to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'), to_date('10.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'));

-- ====================================================================================================
-- General table in the billing schema (FAKTUR.FA100ART), carried by a structure file
-- Key CODE_100 with the DATE DATOD100 (a price list by validity date); OPIS100 is a CLOB (memo field).
-- ====================================================================================================

-- FAKTUR.FA100ART: articles with prices
-- unchanged; OPIS100 longer than 255 characters
INSERT INTO FAKTUR.FA100ART (SIFRA100, CODE_100, NAZIV100, CENA_100, DAVEK100, DATOD100, OPIS100, DATUMIPL, USER_IPL) VALUES (1001, 'ART001', 'Obvezilni material - komplet', 12.5, 22, to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'Komplet za prevez rane: sterilna gaza 10 x 10 cm (5 kosov), elastični povoj 8 cm, lepilni trak, fiziološka raztopina 10 ml, rokavice. Komplet se obračuna enkrat na prevez, ne glede na porabo posameznih delov. Rok uporabe je naveden na ovojnini; odprt komplet se zavrže. Dobavitelj: Sanolabor d.d., Ljubljana. Šumniki: čšž ČŠŽ ćđ.', to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'FAKTUR');
-- changed in target: CENA_100 (same code, another validity date is another row)
INSERT INTO FAKTUR.FA100ART (SIFRA100, CODE_100, NAZIV100, CENA_100, DAVEK100, DATOD100, OPIS100, DATUMIPL, USER_IPL) VALUES (1002, 'ART001', 'Obvezilni material - komplet', 12.9, 22, to_date('01.07.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'FAKTUR');
-- unchanged
INSERT INTO FAKTUR.FA100ART (SIFRA100, CODE_100, NAZIV100, CENA_100, DAVEK100, DATOD100, OPIS100, DATUMIPL, USER_IPL) VALUES (1003, 'ART002', 'Zdravila - ampula', 4.2, 9.5, to_date('01.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'FAKTUR');
-- target only
INSERT INTO FAKTUR.FA100ART (SIFRA100, CODE_100, NAZIV100, CENA_100, DAVEK100, DATOD100, OPIS100, DATUMIPL, USER_IPL) VALUES (1004, 'ART090', 'Lokalni artikel', 1.0, 22, to_date('01.01.2024 00:00:00','DD.MM.YYYY HH24:MI:SS'), NULL, to_date('02.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'FAKTUR');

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
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('18.03.2025 02:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'OBR', 'N', 5);
-- runs with errors, later than the last clean run of their kind
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('17.03.2025 02:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'SKS', 'D', 14);
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('17.03.2025 02:05:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'GRUPE', 'D', 102);
-- only runs with errors: no last clean run of this kind
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('17.03.2025 02:03:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'MEDANALIZE', 'D', 6);
INSERT INTO LUNA_UTIL.LUNA_ZVT (DATUMZVT, USER_ZVT, VRSTAZVT, NAPAKEZVT, IZVAJAZVT) VALUES (to_date('18.03.2025 14:12:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA', 'MEDANALIZE', 'D', 5);

-- VRBA.KA999SEQ: numbering behind getSequence: the next key of a table is LAST_VAL + STEP_VAL;
-- every table that getSequence serves is seeded above its highest key, at different points per installation
-- seeded
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KG000SS0', 51000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA901RAT', 10000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA007PAR', 1000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PR107PAR', 1000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PR207EXT', 1000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PR908CXR', 1000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('I_XML_X03', 1000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA011NHC', 26000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA116PAL', 1000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO116NHC', 3000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA061GRP', 1000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA060AK0', 5000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO061GRP', 42000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO061SPG', 43000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA055HC0', 16000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO065HC0', 17000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO055SHC', 19000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA062NHC', 17000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA062NHH', 20000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('KA023GRP', 1000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO011HC0', 3000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('PO023GRP', 3000, 1);
INSERT INTO VRBA.KA999SEQ (TABLE_NAME, LAST_VAL, STEP_VAL) VALUES ('FA100ART', 2000, 1);
