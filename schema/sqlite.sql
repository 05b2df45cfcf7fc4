-- Schema 2.4.15.0 of the suite's database for SQLite (the Access files).
-- Each table lives in one of the four files of the data folder; a line "-- @file NAME" starts
-- the statements of that file. Text columns compare and sort without regard to case, folded beyond
-- ASCII as the servers fold (VTS_NOCASE, the collation every connection of the data layer has);
-- flags are BOOLEAN columns holding 1 (true) and 0 (false); dates are DATETIME columns holding
-- 'YYYY-MM-DD HH:MM:SS' text. Declared sizes are what the data layer enforces on writes.

-- @file Veltora.MDB

-- The institution's settings: one row. Designations 50 characters (no width given).
CREATE TABLE admin (
    ad_version           VARCHAR(10) COLLATE VTS_NOCASE,
    ad_loglevel          INTEGER,
    ad_institutioninfo   VARCHAR(50) COLLATE VTS_NOCASE,
    ad_institutionaddl   VARCHAR(255) COLLATE VTS_NOCASE,
    ad_genericdisclaimer TEXT COLLATE VTS_NOCASE,
    ad_db_update_prompt  BOOLEAN,
    ad_testlogoshow      BOOLEAN,
    ad_testlogoname      VARCHAR(255) COLLATE VTS_NOCASE,
    ad_warnoncount       BOOLEAN,
    ad_logcount          INTEGER,
    sadministratorname   VARCHAR(50) COLLATE VTS_NOCASE,
    sadministratorsname  VARCHAR(50) COLLATE VTS_NOCASE,
    sinstructorname      VARCHAR(50) COLLATE VTS_NOCASE,
    sinstructorsname     VARCHAR(50) COLLATE VTS_NOCASE,
    stakername           VARCHAR(50) COLLATE VTS_NOCASE,
    stakersname          VARCHAR(50) COLLATE VTS_NOCASE,
    sclassname           VARCHAR(50) COLLATE VTS_NOCASE,
    sclassesname         VARCHAR(50) COLLATE VTS_NOCASE,
    print_tmpl           TEXT COLLATE VTS_NOCASE,
    user_custom_1        VARCHAR(50) COLLATE VTS_NOCASE,
    user_custom_2        VARCHAR(50) COLLATE VTS_NOCASE,
    user_custom_3        VARCHAR(50) COLLATE VTS_NOCASE,
    user_custom_4        VARCHAR(50) COLLATE VTS_NOCASE,
    user_custom_5        VARCHAR(50) COLLATE VTS_NOCASE,
    user_custom_6        VARCHAR(50) COLLATE VTS_NOCASE,
    user_custom_7        VARCHAR(50) COLLATE VTS_NOCASE,
    user_custom_8        VARCHAR(50) COLLATE VTS_NOCASE,
    user_custom_9        VARCHAR(50) COLLATE VTS_NOCASE,
    user_custom_10       VARCHAR(50) COLLATE VTS_NOCASE,
    smtp_host            VARCHAR(255) COLLATE VTS_NOCASE,
    smtp_port            INTEGER,
    smtp_user            VARCHAR(255) COLLATE VTS_NOCASE,
    smtp_pass            VARCHAR(255) COLLATE VTS_NOCASE,
    smtp_from            VARCHAR(255) COLLATE VTS_NOCASE
);

-- Ways of checking a login, tried by try_order. The directory query gets 1024 characters, the rest 255 (no width given).
CREATE TABLE authentication (
    auth_id           INTEGER PRIMARY KEY AUTOINCREMENT,
    try_order         INTEGER,
    dir_type          SMALLINT,
    url               VARCHAR(1024) COLLATE VTS_NOCASE,
    username_dir_mask VARCHAR(255) COLLATE VTS_NOCASE,
    username_vl_mask  VARCHAR(255) COLLATE VTS_NOCASE,
    taker_hier_id     INTEGER,
    flags             INTEGER
);

CREATE TABLE classes (
    cl_id          INTEGER PRIMARY KEY AUTOINCREMENT,
    cl_code        VARCHAR(16) COLLATE VTS_NOCASE,
    cl_desc        VARCHAR(50) COLLATE VTS_NOCASE,
    cl_session     VARCHAR(6) COLLATE VTS_NOCASE,
    cl_time        VARCHAR(16) COLLATE VTS_NOCASE,
    cl_days        VARCHAR(20) COLLATE VTS_NOCASE,
    cl_note        TEXT COLLATE VTS_NOCASE,
    semester       VARCHAR(50) COLLATE VTS_NOCASE,
    type           INTEGER,
    department     INTEGER,
    bln_autoenroll BOOLEAN,
    cl_enrollment  BOOLEAN
);
-- Class codes are unique (compared as the engine compares text).
CREATE UNIQUE INDEX classes_cl_code_uq ON classes (cl_code);

-- One row per question of an attempt, found by question number (de_id), attempt and section. No width given: answer order 255.
CREATE TABLE detail (
    de_id              INTEGER,
    su_id              INTEGER,
    section_id         INTEGER,
    de_percent         DOUBLE,
    de_score           DOUBLE,
    de_answer          TEXT COLLATE VTS_NOCASE,
    de_answerrtf       TEXT COLLATE VTS_NOCASE,
    de_notesrtf        TEXT COLLATE VTS_NOCASE,
    de_answer_order    VARCHAR(255) COLLATE VTS_NOCASE,
    de_text_supplement TEXT COLLATE VTS_NOCASE,
    de_timespent       DOUBLE,
    de_timesanswered   INTEGER,
    de_question_order  INTEGER,
    de_qid             INTEGER,
    de_bookmark        BOOLEAN,
    de_feedbackrtf     TEXT COLLATE VTS_NOCASE
);
-- A question is answered once per attempt and section: a write found by these values reaches one row.
CREATE UNIQUE INDEX detail_su_section_de_uq ON detail (su_id, section_id, de_id);

-- No width given: the link key gets 255 characters.
CREATE TABLE direct_test_link (
    link_key   VARCHAR(255) COLLATE VTS_NOCASE PRIMARY KEY,
    tst_id     INTEGER,
    cl_id      INTEGER,
    ta_id      INTEGER,
    last_used  DATETIME,
    expiration DATETIME
);

-- Computer names get 255 characters here (the settings box allows 32). Nothing writes lk_cl_id;
-- it is there because the lock list joins classes on it.
CREATE TABLE locks (
    lk_id            INTEGER PRIMARY KEY AUTOINCREMENT,
    lk_ta_id         INTEGER,
    lk_tst_id        INTEGER,
    lk_action        SMALLINT,
    lk_creation_time DATETIME,
    lk_location      VARCHAR(255) COLLATE VTS_NOCASE,
    lk_cl_id         INTEGER
);
CREATE INDEX locks_lk_ta_id ON locks (lk_ta_id);
CREATE INDEX locks_lk_tst_id ON locks (lk_tst_id);

CREATE TABLE log_types (
    log_type      INTEGER PRIMARY KEY,
    log_type_text VARCHAR(255) COLLATE VTS_NOCASE
);

CREATE TABLE logs (
    log_id      INTEGER PRIMARY KEY AUTOINCREMENT,
    log_time    DATETIME,
    log_ta_id   INTEGER,
    log_type    INTEGER,
    log_message TEXT COLLATE VTS_NOCASE,
    log_where   VARCHAR(255) COLLATE VTS_NOCASE
);
CREATE INDEX logs_log_time ON logs (log_time);
CREATE INDEX logs_log_ta_id ON logs (log_ta_id);

-- Media folders. No width given: names 255.
CREATE TABLE media_hier (
    hier_id   INTEGER PRIMARY KEY AUTOINCREMENT,
    hier_name VARCHAR(255) COLLATE VTS_NOCASE,
    parent_id INTEGER
);

CREATE TABLE message (
    msg_id         INTEGER PRIMARY KEY AUTOINCREMENT,
    owner_id       INTEGER,
    msg_owner_type SMALLINT,
    msg_when       SMALLINT,
    msg_type       SMALLINT,
    msg_text       TEXT COLLATE VTS_NOCASE,
    msg_lt_s_type  VARCHAR(1) COLLATE VTS_NOCASE,
    msg_lt_s_val   REAL,
    msg_gt_s_type  VARCHAR(1) COLLATE VTS_NOCASE,
    msg_gt_s_val   REAL,
    msg_lt_at_type VARCHAR(1) COLLATE VTS_NOCASE,
    msg_lt_at_val  REAL,
    msg_gt_at_type VARCHAR(1) COLLATE VTS_NOCASE,
    msg_gt_at_val  REAL,
    msg_active     BOOLEAN,
    msg_options    TEXT COLLATE VTS_NOCASE
);
CREATE INDEX message_owner ON message (owner_id, msg_owner_type);

-- section_bank is long text, like tests.tst_bank: a bank string of subject and count pairs outgrows 255 characters.
CREATE TABLE sections (
    section_id         INTEGER PRIMARY KEY AUTOINCREMENT,
    section_num        INTEGER,
    tst_id             INTEGER,
    ta_id              INTEGER,
    section_name       VARCHAR(50) COLLATE VTS_NOCASE,
    section_total      REAL,
    section_timed      BOOLEAN,
    section_timelimit  INTEGER,
    section_bank       TEXT COLLATE VTS_NOCASE,
    pass_fail_percent  VARCHAR(6) COLLATE VTS_NOCASE,
    section_random     BOOLEAN,
    stop_when_pass     BOOLEAN,
    stop_when_corr     BOOLEAN,
    stop_when_corr_num INTEGER,
    stop_when_inc      BOOLEAN,
    stop_when_inc_num  INTEGER,
    stop_partial_inc   BOOLEAN,
    section_guiopts    VARCHAR(255) COLLATE VTS_NOCASE
);
CREATE INDEX sections_tst_id ON sections (tst_id);

-- Ties a stand-alone database's test to the central test and class.
CREATE TABLE standalone (
    tst_id     INTEGER,
    cl_id      INTEGER,
    cl_name    VARCHAR(50) COLLATE VTS_NOCASE,
    tst_name   VARCHAR(50) COLLATE VTS_NOCASE,
    new_tst_id INTEGER,
    imported   BOOLEAN
);

-- One row per attempt.
CREATE TABLE summary (
    su_id              INTEGER PRIMARY KEY AUTOINCREMENT,
    tst_id             INTEGER,
    ta_id              INTEGER,
    cl_id              INTEGER,
    su_attempts        SMALLINT,
    su_lastscore       DOUBLE,
    su_test_center     VARCHAR(255) COLLATE VTS_NOCASE,
    su_q_bank          TEXT COLLATE VTS_NOCASE,
    su_q_bank_score    DOUBLE,
    su_exit_ok         BOOLEAN,
    su_finished        BOOLEAN,
    su_datestarted     DATETIME,
    su_dateended       DATETIME,
    su_timeused        DOUBLE,
    su_survey          INTEGER,
    su_objective_score DOUBLE,
    su_passed          BOOLEAN,
    su_corrupt         BOOLEAN,
    su_proctor_id      INTEGER,
    su_current_section INTEGER
);
CREATE INDEX summary_test ON summary (tst_id, cl_id, ta_id);
CREATE INDEX summary_ta_id ON summary (ta_id);

-- One row per section of an attempt; su_s_q_bank holds the drawn question set as a filter text.
CREATE TABLE summary_section (
    su_id                 INTEGER,
    section_id            INTEGER,
    section_order         INTEGER,
    su_s_lastscore        DOUBLE,
    su_s_q_bank           TEXT COLLATE VTS_NOCASE,
    su_s_q_bank_score     DOUBLE,
    su_s_datestarted      DATETIME,
    su_s_dateended        DATETIME,
    su_s_timeused         DOUBLE,
    su_s_objective_score  DOUBLE,
    su_s_passed           BOOLEAN,
    su_s_current_question INTEGER
);
CREATE INDEX summary_section_su_id ON summary_section (su_id, section_id);

-- Report scratch rows of the survey analysis, keyed by the running user (currusr_id).
CREATE TABLE surveyorder (
    currusr_id INTEGER,
    de_id      INTEGER,
    answer     INTEGER,
    fd_order   INTEGER,
    totrecs    INTEGER,
    answertext TEXT COLLATE VTS_NOCASE
);
CREATE INDEX surveyorder_currusr_id ON surveyorder (currusr_id);

-- User folders. No width given: names 255.
CREATE TABLE taker_hier (
    hier_id   INTEGER PRIMARY KEY AUTOINCREMENT,
    hier_name VARCHAR(255) COLLATE VTS_NOCASE,
    parent_id INTEGER,
    hier_type SMALLINT
);

-- Users. Widths are those of the user boxes; the recent-tests list gets 255, the permission text 10.
-- The login flags default to false: rows added without them (user import) must load and log in.
CREATE TABLE takers (
    ta_id            INTEGER PRIMARY KEY AUTOINCREMENT,
    ta_status        SMALLINT,
    ta_last          VARCHAR(20) COLLATE VTS_NOCASE,
    ta_first         VARCHAR(20) COLLATE VTS_NOCASE,
    ta_mi            VARCHAR(20) COLLATE VTS_NOCASE,
    ta_id1           VARCHAR(11) COLLATE VTS_NOCASE,
    ta_id2           VARCHAR(15) COLLATE VTS_NOCASE,
    ta_phone         VARCHAR(15) COLLATE VTS_NOCASE,
    ta_address       VARCHAR(50) COLLATE VTS_NOCASE,
    ta_city          VARCHAR(15) COLLATE VTS_NOCASE,
    ta_state         VARCHAR(2) COLLATE VTS_NOCASE,
    ta_country       VARCHAR(50) COLLATE VTS_NOCASE,
    ta_zip           VARCHAR(10) COLLATE VTS_NOCASE,
    ta_password      VARCHAR(255) COLLATE VTS_NOCASE,
    ta_username      VARCHAR(255) COLLATE VTS_NOCASE,
    ta_logindisabled BOOLEAN DEFAULT 0,
    ta_resetpassword BOOLEAN DEFAULT 0,
    ta_note          TEXT COLLATE VTS_NOCASE,
    ta_usertype      INTEGER,
    ta_showhelp      BOOLEAN DEFAULT 0,
    ta_isdisabled    BOOLEAN DEFAULT 0,
    ta_permissions   VARCHAR(10) COLLATE VTS_NOCASE,
    ta_last5tests    VARCHAR(255) COLLATE VTS_NOCASE,
    ta_email         VARCHAR(100) COLLATE VTS_NOCASE,
    ta_gender        VARCHAR(1) COLLATE VTS_NOCASE,
    ta_custom1       VARCHAR(255) COLLATE VTS_NOCASE,
    ta_custom2       VARCHAR(255) COLLATE VTS_NOCASE,
    ta_custom3       VARCHAR(255) COLLATE VTS_NOCASE,
    ta_custom4       VARCHAR(255) COLLATE VTS_NOCASE,
    ta_custom5       VARCHAR(255) COLLATE VTS_NOCASE,
    ta_custom6       VARCHAR(255) COLLATE VTS_NOCASE,
    ta_custom7       VARCHAR(255) COLLATE VTS_NOCASE,
    ta_custom8       VARCHAR(255) COLLATE VTS_NOCASE,
    ta_custom9       VARCHAR(255) COLLATE VTS_NOCASE,
    ta_custom10      VARCHAR(255) COLLATE VTS_NOCASE,
    hier_id          INTEGER
);
CREATE INDEX takers_hier_id ON takers (hier_id);
-- No two users of one name, whatever the letter case; a primary id at most once (Null any number of times).
CREATE UNIQUE INDEX takers_ta_username_uq ON takers (ta_username);
CREATE UNIQUE INDEX takers_ta_id1_uq ON takers (ta_id1);

CREATE TABLE takers_classes (
    ta_id INTEGER,
    cl_id INTEGER
);
CREATE INDEX takers_classes_ta_id ON takers_classes (ta_id, cl_id);
CREATE INDEX takers_classes_cl_id ON takers_classes (cl_id);

CREATE TABLE takers_tests (
    tst_id   INTEGER,
    cl_id    INTEGER,
    ta_id    INTEGER,
    enrolled DATETIME
);
CREATE INDEX takers_tests_test ON takers_tests (tst_id, cl_id, ta_id);
CREATE INDEX takers_tests_ta_id ON takers_tests (ta_id);

-- Tests, surveys and question-bank subjects. The retake counts are small integers (the dialog allows three digits);
-- tst_schedule_opts gets 255 characters: its staggered-retakes part has no limit of its own.
CREATE TABLE tests (
    tst_id                   INTEGER PRIMARY KEY AUTOINCREMENT,
    tst_name                 VARCHAR(40) COLLATE VTS_NOCASE,
    tst_desc                 VARCHAR(255) COLLATE VTS_NOCASE,
    tst_ta_id                INTEGER,
    tst_created              DATETIME,
    tst_modified             DATETIME,
    tst_total                REAL,
    tst_random               BOOLEAN,
    tst_bank                 TEXT COLLATE VTS_NOCASE,
    tst_bank_type            DOUBLE,
    tst_def_score            DOUBLE,
    tst_active               BOOLEAN,
    tst_active_from          DATETIME,
    tst_active_to            DATETIME,
    tst_retake_options       SMALLINT,
    tst_retake_times         SMALLINT,
    tst_retake_when          SMALLINT,
    tst_at_beginning         INTEGER,
    tst_accumulatetime       BOOLEAN,
    tst_timed                BOOLEAN,
    tst_timelimit            INTEGER,
    tst_disc                 SMALLINT,
    tst_disctext             TEXT COLLATE VTS_NOCASE,
    tst_showcorrectanswer    BOOLEAN,
    tst_showscore            BOOLEAN,
    tst_answeronce           BOOLEAN,
    tst_forwardonly          BOOLEAN,
    tst_showhint             BOOLEAN,
    tst_newquestion          BOOLEAN,
    tst_gradescale           VARCHAR(255) COLLATE VTS_NOCASE,
    tst_feedbacksoundok      INTEGER,
    tst_feedbacksoundnok     INTEGER,
    tst_feedbacksoundpartial INTEGER,
    tst_multiplescores       BOOLEAN,
    tst_webstatus            INTEGER,
    tst_testtype             INTEGER,
    tst_surveytofollow       INTEGER,
    tst_surveytofollowclass  INTEGER,
    tst_completesurvey       BOOLEAN,
    tst_printcertificate     BOOLEAN,
    tst_certificate          VARCHAR(255) COLLATE VTS_NOCASE,
    tst_certificatetext      TEXT COLLATE VTS_NOCASE,
    tst_showpassfail         BOOLEAN,
    tst_passfailpercent      VARCHAR(6) COLLATE VTS_NOCASE,
    tst_otheroptions         VARCHAR(255) COLLATE VTS_NOCASE,
    tst_enablecp             BOOLEAN,
    tst_enableps             BOOLEAN,
    tst_prereqtest           INTEGER,
    tst_prereqtestclass      INTEGER,
    tst_allowreview          BOOLEAN,
    tst_feedbackquestion     BOOLEAN,
    tst_feedbacktest         BOOLEAN,
    tst_endpass              BOOLEAN,
    tst_endfail              BOOLEAN,
    tst_complete             BOOLEAN,
    tst_duallogin            BOOLEAN,
    tst_securetesting        BOOLEAN,
    tst_note                 TEXT COLLATE VTS_NOCASE,
    show_score_during        BOOLEAN,
    no_omit                  BOOLEAN,
    ans_verify               BOOLEAN,
    feedback_correct         BOOLEAN,
    feedback_partial         BOOLEAN,
    tst_passed_when          VARCHAR(255) COLLATE VTS_NOCASE,
    tst_pausetime            BOOLEAN,
    tst_qfeedback_during     BOOLEAN,
    tst_qfeedback_after      BOOLEAN,
    tst_print_tmpl           TEXT COLLATE VTS_NOCASE,
    tst_print_opt            SMALLINT,
    tst_schedule_opts        VARCHAR(255) COLLATE VTS_NOCASE,
    tst_guiopts              VARCHAR(255) COLLATE VTS_NOCASE
);

CREATE TABLE tests_classes (
    tst_id INTEGER,
    cl_id  INTEGER
);
CREATE INDEX tests_classes_tst_id ON tests_classes (tst_id, cl_id);
CREATE INDEX tests_classes_cl_id ON tests_classes (cl_id);

-- Report scratch rows of the answer analysis, keyed by the running user (currusr_id).
CREATE TABLE tmp_answer (
    tst_id          INTEGER,
    section_id      INTEGER,
    cl_id           INTEGER,
    q_number        INTEGER,
    currusr_id      INTEGER,
    topic_id        INTEGER,
    q_type          VARCHAR(50) COLLATE VTS_NOCASE,
    q_correct       VARCHAR(32) COLLATE VTS_NOCASE,
    tot_num_correct INTEGER,
    tot_num_wrong   INTEGER,
    tot_num_skipped INTEGER,
    tot_num_other   INTEGER,
    ques1_wrong     INTEGER,
    ques2_wrong     INTEGER,
    ques3_wrong     INTEGER,
    ques4_wrong     INTEGER,
    ques5_wrong     INTEGER,
    ques6_wrong     INTEGER,
    ques7_wrong     INTEGER,
    ques8_wrong     INTEGER,
    ques9_wrong     INTEGER,
    ques10_wrong    INTEGER
);
CREATE INDEX tmp_answer_currusr_id ON tmp_answer (currusr_id);

-- Report scratch rows (item analysis, surveys): the question table's columns and the running user.
CREATE TABLE tmp_questions (
    currusr_id         INTEGER,
    q_number           INTEGER,
    q_id               INTEGER,
    tst_id             INTEGER,
    section_id         INTEGER,
    q_text             TEXT COLLATE VTS_NOCASE,
    q_textrtf          TEXT COLLATE VTS_NOCASE,
    q_type             VARCHAR(50) COLLATE VTS_NOCASE,
    q_points           DOUBLE,
    q_random           BOOLEAN,
    q_partial          BOOLEAN,
    q_numberofanswers  INTEGER,
    q_picturepath      VARCHAR(255) COLLATE VTS_NOCASE,
    q_pictureposition  VARCHAR(50) COLLATE VTS_NOCASE,
    q_pictureminimized BOOLEAN,
    q_answer1          TEXT COLLATE VTS_NOCASE,
    q_answer2          TEXT COLLATE VTS_NOCASE,
    q_answer3          TEXT COLLATE VTS_NOCASE,
    q_answer4          TEXT COLLATE VTS_NOCASE,
    q_answer5          TEXT COLLATE VTS_NOCASE,
    q_answer6          TEXT COLLATE VTS_NOCASE,
    q_answer7          TEXT COLLATE VTS_NOCASE,
    q_answer8          TEXT COLLATE VTS_NOCASE,
    q_answer9          TEXT COLLATE VTS_NOCASE,
    q_answer10         TEXT COLLATE VTS_NOCASE,
    q_correct          VARCHAR(32) COLLATE VTS_NOCASE,
    pic_id             INTEGER,
    topic_id           INTEGER,
    q_referencetext    VARCHAR(255) COLLATE VTS_NOCASE,
    q_hint             VARCHAR(255) COLLATE VTS_NOCASE,
    q_timeperquestion  INTEGER,
    q_feedback         TEXT COLLATE VTS_NOCASE,
    q_spec_ans_score   BOOLEAN,
    q_ans1_points      DOUBLE,
    q_ans2_points      DOUBLE,
    q_ans3_points      DOUBLE,
    q_ans4_points      DOUBLE,
    q_ans5_points      DOUBLE,
    q_ans6_points      DOUBLE,
    q_ans7_points      DOUBLE,
    q_ans8_points      DOUBLE,
    q_ans9_points      DOUBLE,
    q_ans10_points     DOUBLE,
    q_inc_points       DOUBLE,
    q_count_omit_inc   BOOLEAN,
    fb_media_id        INTEGER,
    fb_url             VARCHAR(255) COLLATE VTS_NOCASE,
    fb_label           VARCHAR(255) COLLATE VTS_NOCASE,
    q_notes            TEXT COLLATE VTS_NOCASE,
    media_opts         VARCHAR(25) COLLATE VTS_NOCASE
);
CREATE INDEX tmp_questions_currusr_id ON tmp_questions (currusr_id);

-- Report scratch rows of the survey analysis: the attempt table's columns and the running user.
CREATE TABLE tmp_summary (
    currusr_id         INTEGER,
    su_id              INTEGER,
    tst_id             INTEGER,
    ta_id              INTEGER,
    cl_id              INTEGER,
    su_attempts        SMALLINT,
    su_lastscore       DOUBLE,
    su_test_center     VARCHAR(255) COLLATE VTS_NOCASE,
    su_q_bank          TEXT COLLATE VTS_NOCASE,
    su_q_bank_score    DOUBLE,
    su_exit_ok         BOOLEAN,
    su_finished        BOOLEAN,
    su_datestarted     DATETIME,
    su_dateended       DATETIME,
    su_timeused        DOUBLE,
    su_survey          INTEGER,
    su_objective_score DOUBLE,
    su_passed          BOOLEAN,
    su_corrupt         BOOLEAN,
    su_proctor_id      INTEGER,
    su_current_section INTEGER
);
CREATE INDEX tmp_summary_currusr_id ON tmp_summary (currusr_id);

-- Question-bank subjects.
CREATE TABLE topics (
    topic_id     INTEGER PRIMARY KEY AUTOINCREMENT,
    topic_name   VARCHAR(255) COLLATE VTS_NOCASE,
    parent_topic INTEGER
);

-- Marks a stand-alone database. The options are read as text (no width given: 255).
CREATE TABLE tst_st (
    tst_id       INTEGER,
    st           BOOLEAN,
    option_login VARCHAR(255) COLLATE VTS_NOCASE,
    option_take  VARCHAR(255) COLLATE VTS_NOCASE,
    option_exit  VARCHAR(255) COLLATE VTS_NOCASE,
    option_other VARCHAR(255) COLLATE VTS_NOCASE
);

-- No width given: versions 50.
CREATE TABLE uld_history (
    uld_date      DATETIME,
    uld_type      INTEGER,
    uld_itemid    INTEGER,
    uld_vlversion VARCHAR(50) COLLATE VTS_NOCASE
);

-- The launchers' update list. No width given: names and paths 255, versions 50.
CREATE TABLE updatebin (
    fileName      VARCHAR(255) COLLATE VTS_NOCASE,
    destPath      VARCHAR(255) COLLATE VTS_NOCASE,
    version       VARCHAR(50) COLLATE VTS_NOCASE,
    size          INTEGER,
    data          BLOB,
    for_rizode    BOOLEAN,
    for_vl        BOOLEAN,
    create_date   DATETIME,
    self_register BOOLEAN
);

-- The questions of tests and surveys.
CREATE TABLE vl_questions (
    q_number           INTEGER,
    q_id               INTEGER PRIMARY KEY AUTOINCREMENT,
    tst_id             INTEGER,
    section_id         INTEGER,
    q_text             TEXT COLLATE VTS_NOCASE,
    q_textrtf          TEXT COLLATE VTS_NOCASE,
    q_type             VARCHAR(50) COLLATE VTS_NOCASE,
    q_points           DOUBLE,
    q_random           BOOLEAN,
    q_partial          BOOLEAN,
    q_numberofanswers  INTEGER,
    q_picturepath      VARCHAR(255) COLLATE VTS_NOCASE,
    q_pictureposition  VARCHAR(50) COLLATE VTS_NOCASE,
    q_pictureminimized BOOLEAN,
    q_answer1          TEXT COLLATE VTS_NOCASE,
    q_answer2          TEXT COLLATE VTS_NOCASE,
    q_answer3          TEXT COLLATE VTS_NOCASE,
    q_answer4          TEXT COLLATE VTS_NOCASE,
    q_answer5          TEXT COLLATE VTS_NOCASE,
    q_answer6          TEXT COLLATE VTS_NOCASE,
    q_answer7          TEXT COLLATE VTS_NOCASE,
    q_answer8          TEXT COLLATE VTS_NOCASE,
    q_answer9          TEXT COLLATE VTS_NOCASE,
    q_answer10         TEXT COLLATE VTS_NOCASE,
    q_correct          VARCHAR(32) COLLATE VTS_NOCASE,
    pic_id             INTEGER,
    topic_id           INTEGER,
    q_referencetext    VARCHAR(255) COLLATE VTS_NOCASE,
    q_hint             VARCHAR(255) COLLATE VTS_NOCASE,
    q_timeperquestion  INTEGER,
    q_feedback         TEXT COLLATE VTS_NOCASE,
    q_spec_ans_score   BOOLEAN,
    q_ans1_points      DOUBLE,
    q_ans2_points      DOUBLE,
    q_ans3_points      DOUBLE,
    q_ans4_points      DOUBLE,
    q_ans5_points      DOUBLE,
    q_ans6_points      DOUBLE,
    q_ans7_points      DOUBLE,
    q_ans8_points      DOUBLE,
    q_ans9_points      DOUBLE,
    q_ans10_points     DOUBLE,
    q_inc_points       DOUBLE,
    q_count_omit_inc   BOOLEAN,
    fb_media_id        INTEGER,
    fb_url             VARCHAR(255) COLLATE VTS_NOCASE,
    fb_label           VARCHAR(255) COLLATE VTS_NOCASE,
    q_notes            TEXT COLLATE VTS_NOCASE,
    media_opts         VARCHAR(25) COLLATE VTS_NOCASE
);
CREATE INDEX vl_questions_tst_id ON vl_questions (tst_id, section_id, q_number);
CREATE INDEX vl_questions_pic_id ON vl_questions (pic_id);

-- Seed rows: the institution's row with the schema version and the default designations.
INSERT INTO admin (ad_version, ad_loglevel, ad_db_update_prompt, ad_testlogoshow, ad_warnoncount, ad_logcount,
    sadministratorname, sadministratorsname, sinstructorname, sinstructorsname,
    stakername, stakersname, sclassname, sclassesname, smtp_port)
VALUES ('2.4.15.0', -1, 0, 0, 0, 1000,
    'Administrator', 'Administrators', 'Instructor', 'Instructors',
    'Student', 'Students', 'Class', 'Classes', 0);
-- The default print template; the caller binds the text of default_print_template.rtf.
UPDATE admin SET print_tmpl = :print_template;

-- The texts of the log types; the log list shows only rows whose type has a text here.
INSERT INTO log_types (log_type, log_type_text) VALUES (1, 'Logged In');
INSERT INTO log_types (log_type, log_type_text) VALUES (2, 'Logged Out');
INSERT INTO log_types (log_type, log_type_text) VALUES (3, 'Item Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (20, 'Test Created');
INSERT INTO log_types (log_type, log_type_text) VALUES (21, 'Test Saved');
INSERT INTO log_types (log_type, log_type_text) VALUES (23, 'Test Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (24, 'Test Opened for Editing');
INSERT INTO log_types (log_type, log_type_text) VALUES (25, 'Test Renamed');
INSERT INTO log_types (log_type, log_type_text) VALUES (26, 'Test Rescored');
INSERT INTO log_types (log_type, log_type_text) VALUES (30, 'Class Created');
INSERT INTO log_types (log_type, log_type_text) VALUES (31, 'Class Created');
INSERT INTO log_types (log_type, log_type_text) VALUES (33, 'Class Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (35, 'Class Renamed');
INSERT INTO log_types (log_type, log_type_text) VALUES (41, 'User Created');
INSERT INTO log_types (log_type, log_type_text) VALUES (43, 'User Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (45, 'User Renamed');
INSERT INTO log_types (log_type, log_type_text) VALUES (50, 'Subject Created');
INSERT INTO log_types (log_type, log_type_text) VALUES (63, 'Subject Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (65, 'Subject Renamed');
INSERT INTO log_types (log_type, log_type_text) VALUES (67, 'Questions Deleted from Subject');
INSERT INTO log_types (log_type, log_type_text) VALUES (73, 'Log Records Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (83, 'Locks Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (93, 'Media Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (95, 'Media Renamed');
INSERT INTO log_types (log_type, log_type_text) VALUES (110, 'Users Imported');
INSERT INTO log_types (log_type, log_type_text) VALUES (122, 'Questions Exported');
INSERT INTO log_types (log_type, log_type_text) VALUES (130, 'Users Exported');
INSERT INTO log_types (log_type, log_type_text) VALUES (133, 'Test Removed from Class');
INSERT INTO log_types (log_type, log_type_text) VALUES (134, 'Test Added to Class');
INSERT INTO log_types (log_type, log_type_text) VALUES (153, 'Score Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (165, 'Score Moved to Another Class');
INSERT INTO log_types (log_type, log_type_text) VALUES (175, 'Ran Compact/Repair Database Tool');
INSERT INTO log_types (log_type, log_type_text) VALUES (185, 'Ran Backup Database Tool');
INSERT INTO log_types (log_type, log_type_text) VALUES (230, 'Took Test');
INSERT INTO log_types (log_type, log_type_text) VALUES (231, 'Resumed Test');
INSERT INTO log_types (log_type, log_type_text) VALUES (232, 'Retook Test');
INSERT INTO log_types (log_type, log_type_text) VALUES (235, 'Took Survey');
INSERT INTO log_types (log_type, log_type_text) VALUES (236, 'Resumed Survey');
INSERT INTO log_types (log_type, log_type_text) VALUES (260, 'Media Folder Created');
INSERT INTO log_types (log_type, log_type_text) VALUES (263, 'Media Folder Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (265, 'Media Folder Renamed');
INSERT INTO log_types (log_type, log_type_text) VALUES (270, 'User Folder Created');
INSERT INTO log_types (log_type, log_type_text) VALUES (273, 'User Folder Deleted');
INSERT INTO log_types (log_type, log_type_text) VALUES (275, 'User Folder Renamed');
INSERT INTO log_types (log_type, log_type_text) VALUES (285, 'Password Reset at Log In');

-- The initial administrator. The caller binds the digest of the password it was given;
-- there is no built-in password.
INSERT INTO takers (ta_username, ta_password, ta_usertype, ta_last, ta_permissions, ta_last5tests,
    ta_logindisabled, ta_isdisabled, ta_resetpassword, ta_showhelp, ta_status, hier_id)
VALUES ('admin', :password_digest, 1, 'Administrator', 'YNYYY', '0', 0, 0, 0, 0, 0, 0);

-- @file QBank.MDB

-- The question banks, by subject (topic_id); same shape as vl_questions.
CREATE TABLE qb_questions (
    q_number           INTEGER,
    q_id               INTEGER PRIMARY KEY AUTOINCREMENT,
    tst_id             INTEGER,
    section_id         INTEGER,
    q_text             TEXT COLLATE VTS_NOCASE,
    q_textrtf          TEXT COLLATE VTS_NOCASE,
    q_type             VARCHAR(50) COLLATE VTS_NOCASE,
    q_points           DOUBLE,
    q_random           BOOLEAN,
    q_partial          BOOLEAN,
    q_numberofanswers  INTEGER,
    q_picturepath      VARCHAR(255) COLLATE VTS_NOCASE,
    q_pictureposition  VARCHAR(50) COLLATE VTS_NOCASE,
    q_pictureminimized BOOLEAN,
    q_answer1          TEXT COLLATE VTS_NOCASE,
    q_answer2          TEXT COLLATE VTS_NOCASE,
    q_answer3          TEXT COLLATE VTS_NOCASE,
    q_answer4          TEXT COLLATE VTS_NOCASE,
    q_answer5          TEXT COLLATE VTS_NOCASE,
    q_answer6          TEXT COLLATE VTS_NOCASE,
    q_answer7          TEXT COLLATE VTS_NOCASE,
    q_answer8          TEXT COLLATE VTS_NOCASE,
    q_answer9          TEXT COLLATE VTS_NOCASE,
    q_answer10         TEXT COLLATE VTS_NOCASE,
    q_correct          VARCHAR(32) COLLATE VTS_NOCASE,
    pic_id             INTEGER,
    topic_id           INTEGER,
    q_referencetext    VARCHAR(255) COLLATE VTS_NOCASE,
    q_hint             VARCHAR(255) COLLATE VTS_NOCASE,
    q_timeperquestion  INTEGER,
    q_feedback         TEXT COLLATE VTS_NOCASE,
    q_spec_ans_score   BOOLEAN,
    q_ans1_points      DOUBLE,
    q_ans2_points      DOUBLE,
    q_ans3_points      DOUBLE,
    q_ans4_points      DOUBLE,
    q_ans5_points      DOUBLE,
    q_ans6_points      DOUBLE,
    q_ans7_points      DOUBLE,
    q_ans8_points      DOUBLE,
    q_ans9_points      DOUBLE,
    q_ans10_points     DOUBLE,
    q_inc_points       DOUBLE,
    q_count_omit_inc   BOOLEAN,
    fb_media_id        INTEGER,
    fb_url             VARCHAR(255) COLLATE VTS_NOCASE,
    fb_label           VARCHAR(255) COLLATE VTS_NOCASE,
    q_notes            TEXT COLLATE VTS_NOCASE,
    media_opts         VARCHAR(25) COLLATE VTS_NOCASE,
    ta_id              INTEGER,
    cdate              DATETIME
);
CREATE INDEX qb_questions_topic_id ON qb_questions (topic_id);
CREATE INDEX qb_questions_tst_id ON qb_questions (tst_id);

-- @file Media.MDB

-- The institution's logo: at most one row.
CREATE TABLE logobin (
    pic  BLOB,
    size INTEGER
);

-- Media items (1 picture, 2 video, 3 sound, 5 other). No width given: names 255.
CREATE TABLE media (
    media_id       INTEGER PRIMARY KEY AUTOINCREMENT,
    topic_id       INTEGER,
    media_desc     VARCHAR(255) COLLATE VTS_NOCASE,
    media_filename VARCHAR(255) COLLATE VTS_NOCASE,
    media_type     SMALLINT,
    media_size     INTEGER,
    media_hitcount INTEGER,
    hier_id        INTEGER
);
CREATE INDEX media_folder ON media (hier_id);

-- The bytes of each media item (id = media_id).
CREATE TABLE mediabin (
    id   INTEGER,
    size INTEGER,
    pic  BLOB
);
CREATE INDEX mediabin_id ON mediabin (id);

-- @file Essay.MDB

-- Named by the connection settings; no current table lives here.
