-- Procedures of the schema LUNA_UTIL, in Oracle PL/SQL, for creating a real Oracle test schema.

-- activateLARGERB(segment, state): brings the named large rollback segment ONLINE or OFFLINE.
-- The segment name is checked to be a plain identifier before it reaches the DDL text.
CREATE OR REPLACE PROCEDURE ACTIVATELARGERB(p_segment IN VARCHAR2, p_state IN VARCHAR2) IS
BEGIN
  IF NOT REGEXP_LIKE(p_segment, '^[A-Za-z][A-Za-z0-9_$#]{0,29}$') THEN
    RAISE_APPLICATION_ERROR(-20001, 'Neveljavno ime segmenta: ' || p_segment);
  END IF;
  IF UPPER(p_state) NOT IN ('ONLINE', 'OFFLINE') THEN
    RAISE_APPLICATION_ERROR(-20002, 'Neveljavno stanje segmenta: ' || p_state);
  END IF;
  EXECUTE IMMEDIATE 'ALTER ROLLBACK SEGMENT ' || p_segment || ' ' || UPPER(p_state);
END;
/
