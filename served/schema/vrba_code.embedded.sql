-- Embedded equivalents of vrba_code.oracle.sql, created by zvt-install in every application
-- schema (VRBA, VRBA2, ...) of an embedded installation.
--
-- Triggers: one block per trigger, ended by a line holding a single "/". The first line is
-- "CREATE TRIGGER name timing event ON table"; the lines after it are the body in SQLite syntax
-- (NEW.rowid is the written row; no schema prefixes: a trigger sees only its own schema).
-- SQLite cannot assign to NEW in a BEFORE trigger, so the stamp is written by an UPDATE of the
-- row just written; the stamp then replaces what the statement wrote, as the Oracle trigger's
-- assignment does. zvt_sysdate() is the local time, zvt_getuser(schema) the logged-on user,
-- upper-cased, which is what pckLogParam.getUser returns.
--
-- Not here, because the access layer answers them in every schema:
--   getSequence(table)   numbers from KA999SEQ as the Oracle function does: LAST_VAL + STEP_VAL,
--                         written back in the caller's transaction; a table without a row gets
--                         one, starting at 1 (or after the layer's key counter, if it was set).
--   pckLogParam.initParam(p), pckLogParam.getUser
--                         getUser returns the logged-on user, upper-cased.
--   luna_util.activateLARGERB(segment, state)
--                         no rollback segments: only the state word is checked.
--
-- KA023GRP, PO011HC0 and PO023GRP have no stamping triggers: the 023 refresh writes their
-- stamps itself, and an insert into KA023GRP leaves DATUMIPL empty.

CREATE TRIGGER BTKA007PAR AFTER INSERT OR UPDATE ON KA007PAR
UPDATE KA007PAR SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTPR107PAR AFTER INSERT OR UPDATE ON PR107PAR
UPDATE PR107PAR SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTPR207EXT AFTER INSERT OR UPDATE ON PR207EXT
UPDATE PR207EXT SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTKA061GRP AFTER INSERT OR UPDATE ON KA061GRP
UPDATE KA061GRP SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTKA060AK0 AFTER INSERT OR UPDATE ON KA060AK0
UPDATE KA060AK0 SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTPO061SPG AFTER INSERT OR UPDATE ON PO061SPG
UPDATE PO061SPG SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTKA055HC0 AFTER INSERT OR UPDATE ON KA055HC0
UPDATE KA055HC0 SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTPO065HC0 AFTER INSERT OR UPDATE ON PO065HC0
UPDATE PO065HC0 SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BT055SHC AFTER INSERT OR UPDATE ON PO055SHC
UPDATE PO055SHC SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTKA062NHC AFTER INSERT OR UPDATE ON KA062NHC
UPDATE KA062NHC SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTKA055LAB AFTER INSERT OR UPDATE ON KA055LAB
UPDATE KA055LAB SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
CREATE TRIGGER BTKA062NHH AFTER INSERT OR UPDATE ON KA062NHH
UPDATE KA062NHH SET DATUMIPL = zvt_sysdate(), USER_IPL = zvt_getuser('VRBA') WHERE rowid = NEW.rowid;
/
