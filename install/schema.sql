-- dbMain.mdb: the office database of an installation. Created once by
-- orvane-setup; the programs only read and write rows.
-- Dates are "YYYY-MM-DD" text, times "HH:MM" text, blank fields ''.
-- Amounts are whole won in 64-bit integers, never floating point.
-- user_version is the version of these tables: a change of them raises it
-- and adds an upgrade step to shell/db/SchemaVersion.cpp for existing files.

CREATE TABLE options (
    optname  TEXT NOT NULL COLLATE NOCASE UNIQUE,
    optvalue TEXT NOT NULL DEFAULT ''
);

CREATE TABLE group1 (
    seq  INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL DEFAULT ''
);

CREATE TABLE group2 (
    seq  INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL DEFAULT ''
);

-- seq 1 of each group table is the fixed default group.
INSERT INTO group1 (seq, name) VALUES (1, '기본그룹');
INSERT INTO group2 (seq, name) VALUES (1, '기본그룹');

CREATE TABLE customer (
    seq     INTEGER PRIMARY KEY AUTOINCREMENT,
    name1   TEXT NOT NULL DEFAULT '',
    name2   TEXT NOT NULL DEFAULT '',
    pserial TEXT NOT NULL DEFAULT '',
    zipcode TEXT NOT NULL DEFAULT '',
    addr1   TEXT NOT NULL DEFAULT '',
    addr2   TEXT NOT NULL DEFAULT '',
    hpno    TEXT NOT NULL DEFAULT '',
    tel1    TEXT NOT NULL DEFAULT '',
    tel2    TEXT NOT NULL DEFAULT '',
    fax     TEXT NOT NULL DEFAULT '',
    email   TEXT NOT NULL DEFAULT '',
    day1    TEXT NOT NULL DEFAULT '',
    day2    TEXT NOT NULL DEFAULT '',
    day3    TEXT NOT NULL DEFAULT '',
    day4    TEXT NOT NULL DEFAULT '',
    day5    TEXT NOT NULL DEFAULT '',
    group1  INTEGER NOT NULL DEFAULT 1,
    group2  INTEGER NOT NULL DEFAULT 1,
    lastsms TEXT NOT NULL DEFAULT ''
);
CREATE INDEX customer_hpno ON customer (hpno);

CREATE TABLE smslist (
    seq   INTEGER PRIMARY KEY AUTOINCREMENT,
    sdate TEXT NOT NULL DEFAULT '',
    stime TEXT NOT NULL DEFAULT '',
    ccode INTEGER NOT NULL DEFAULT 0,
    hpno  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX smslist_sdate ON smslist (sdate, seq);

CREATE TABLE schedules (
    seq    INTEGER PRIMARY KEY AUTOINCREMENT,
    sdate  TEXT NOT NULL DEFAULT '',
    stime  TEXT NOT NULL DEFAULT '',
    note   TEXT NOT NULL DEFAULT '',
    hidden INTEGER NOT NULL DEFAULT 0,
    cyclic INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX schedules_sdate ON schedules (sdate);

CREATE TABLE cashbook (
    code     INTEGER PRIMARY KEY AUTOINCREMENT,
    sdate    TEXT NOT NULL DEFAULT '',
    acntname TEXT NOT NULL DEFAULT '',
    detail   TEXT NOT NULL DEFAULT '',
    income   INTEGER NOT NULL DEFAULT 0 CHECK (income = CAST(income AS INTEGER)),
    outlay   INTEGER NOT NULL DEFAULT 0 CHECK (outlay = CAST(outlay AS INTEGER)),
    ctype    INTEGER NOT NULL DEFAULT 0,
    subcode  INTEGER NOT NULL DEFAULT 0,
    ocode    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX cashbook_sdate ON cashbook (sdate, code);

CREATE TABLE accounts (
    code    INTEGER PRIMARY KEY AUTOINCREMENT,
    name    TEXT NOT NULL DEFAULT '',
    section INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX accounts_name ON accounts (name);

PRAGMA user_version = 2;
