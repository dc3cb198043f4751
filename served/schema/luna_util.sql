-- Utility schema LUNA_UTIL: the installations of a multi-installation database and the run journal.
-- Never passed through the schema substitution.

CREATE TABLE LUNA_INSTALATIONS (
  USERNAME    VARCHAR2(30) NOT NULL,
  INSTANCE    VARCHAR2(30),
  USER_VRBA   VARCHAR2(30),
  PASS_VRBA   VARCHAR2(30),
  USER_FAKTUR VARCHAR2(30),
  PASS_FAKTUR VARCHAR2(30),
  USERINDEX   NUMBER(4),
  CONSTRAINT PK_LUNA_INSTALATIONS PRIMARY KEY (USERNAME)
);

-- One row per refresh run: DATUMZVT cut to the minute, NAPAKEZVT 'N' (clean) or 'D' (errors).
CREATE TABLE LUNA_ZVT (
  DATUMZVT   DATE,
  USER_ZVT   VARCHAR2(30),
  VRSTAZVT   VARCHAR2(30),
  NAPAKEZVT  VARCHAR2(1),
  IZVAJAZVT  NUMBER(10)
);
