-- The account the program logs in with: only the columns its statements use.
-- The password is set by the caller (sms-server.sh) as @enduser_password.
SET @create = CONCAT('CREATE USER ''sms_enduser''@''127.0.0.1'' IDENTIFIED BY ', QUOTE(@enduser_password));
PREPARE stmt FROM @create;
EXECUTE stmt;
DEALLOCATE PREPARE stmt;
SET @create = CONCAT('CREATE USER ''sms_enduser''@''localhost'' IDENTIFIED BY ', QUOTE(@enduser_password));
PREPARE stmt FROM @create;
EXECUTE stmt;
DEALLOCATE PREPARE stmt;

GRANT SELECT (userseq, userid, userpw, restcnt, iwolcnt), UPDATE (restcnt, userpw)
    ON sms_sk.smsuser TO 'sms_enduser'@'127.0.0.1', 'sms_enduser'@'localhost';
GRANT SELECT (CMP_MSG_ID, WRT_DTTM, SND_DTTM, SND_PHN_ID, RCV_PHN_ID, CALLBACK, SND_MSG, RSLT_VAL),
      INSERT (CMP_MSG_ID, WRT_DTTM, SND_DTTM, SND_PHN_ID, RCV_PHN_ID, CALLBACK, SND_MSG)
    ON sms_sk.dorori_sms TO 'sms_enduser'@'127.0.0.1', 'sms_enduser'@'localhost';
GRANT SELECT (userid, regtime, regtype, casecnt, bigo)
    ON sms_sk.smsfill TO 'sms_enduser'@'127.0.0.1', 'sms_enduser'@'localhost';
