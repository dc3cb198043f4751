-- Schema FAKTUR: one demo table of articles with their tax rate, carried as a general table,
-- so that the "FAKTUR." schema substitution shows. Its key for the transfer is CODE_100 with the
-- DATE DATOD100 (prices by validity date); OPIS100 is a CLOB, carried as a memo field.
CREATE TABLE FA100ART (
  SIFRA100   NUMBER(10) NOT NULL,
  CODE_100   VARCHAR2(10) NOT NULL,
  NAZIV100   VARCHAR2(80),
  CENA_100   NUMBER(12,2),
  DAVEK100   NUMBER(5,2),
  DATOD100   DATE,
  OPIS100    CLOB,
  DATUMIPL   DATE,
  USER_IPL   VARCHAR2(30),
  CONSTRAINT PK_FA100ART PRIMARY KEY (SIFRA100)
);
