-- The SMS service database as this program uses it: accounts, the outgoing
-- message queue and the credited message counts. Times are the 14-digit text
-- NOW()+0 gives (yyyymmddhhmmss), so LIKE 'yyyymmdd%' and >= / < comparisons
-- on them work. Texts are kept in the Korean code page (euckr on the server,
-- which holds the whole of cp949).
CREATE DATABASE IF NOT EXISTS sms_sk CHARACTER SET euckr COLLATE euckr_korean_ci;
USE sms_sk;

CREATE TABLE smsuser (
    userseq INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    userid VARCHAR(20) NOT NULL,
    userpw VARCHAR(20) NOT NULL,
    restcnt INT NOT NULL DEFAULT 0,
    iwolcnt INT NOT NULL DEFAULT 0,
    UNIQUE KEY uq_userid (userid)
) ENGINE = InnoDB;

CREATE TABLE dorori_sms (
    CMP_MSG_ID CHAR(20) NOT NULL PRIMARY KEY,
    WRT_DTTM CHAR(14) NOT NULL,
    SND_DTTM CHAR(14) NOT NULL,
    SND_PHN_ID VARCHAR(20) NOT NULL,
    RCV_PHN_ID VARCHAR(20) NOT NULL,
    CALLBACK VARCHAR(20) NOT NULL,
    SND_MSG VARCHAR(80) NOT NULL,
    RSLT_VAL INT NULL,
    KEY ix_sender_time (SND_PHN_ID, WRT_DTTM)
) ENGINE = InnoDB;

CREATE TABLE smsfill (
    fillseq INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    userid VARCHAR(20) NOT NULL,
    regtime CHAR(14) NOT NULL,
    regtype VARCHAR(2) NOT NULL DEFAULT '0',
    casecnt INT NOT NULL DEFAULT 0,
    bigo VARCHAR(40) NOT NULL DEFAULT '',
    KEY ix_user_time (userid, regtime)
) ENGINE = InnoDB;
