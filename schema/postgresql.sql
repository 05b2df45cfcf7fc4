-- Schema 2.4.15.0 of the suite's database for PostgreSQL.
-- Keys come from sequences named table_column_seq (serial); flags are smallint 1/0.

-- The institution's settings: one row. Designations 50 characters (no width given).
CREATE TABLE admin (
    ad_version           varchar(10),
    ad_loglevel          integer,
    ad_institutioninfo   varchar(50),
    ad_institutionaddl   varchar(255),
    ad_genericdisclaimer text,
    ad_db_update_prompt  smallint,
    ad_testlogoshow      smallint,
    ad_testlogoname      varchar(255),
    ad_warnoncount       smallint,
    ad_logcount          integer,
    sadministratorname   varchar(50),
    sadministratorsname  varchar(50),
    sinstructorname      varchar(50),
    sinstructorsname     varchar(50),
    stakername           varchar(50),
    stakersname          varchar(50),
    sclassname           varchar(50),
    sclassesname         varchar(50),
    print_tmpl           text,
    user_custom_1        varchar(50),
    user_custom_2        varchar(50),
    user_custom_3        varchar(50),
    user_custom_4        varchar(50),
    user_custom_5        varchar(50),
    user_custom_6        varchar(50),
    user_custom_7        varchar(50),
    user_custom_8        varchar(50),
    user_custom_9        varchar(50),
    user_custom_10       varchar(50),
    smtp_host            varchar(255),
    smtp_port            integer,
    smtp_user            varchar(255),
    smtp_pass            varchar(255),
    smtp_from            varchar(255)
);

-- Ways of checking a login, tried by try_order. The directory query gets 1024 characters, the rest 255 (no width given).
CREATE TABLE authentication (
    auth_id           serial PRIMARY KEY,
    try_order         integer,
    dir_type          smallint,
    url               varchar(1024),
    username_dir_mask varchar(255),
    username_vl_mask  varchar(255),
    taker_hier_id     integer,
    flags             integer
);

CREATE TABLE classes (
    cl_id          serial PRIMARY KEY,
    cl_code        varchar(16),
    cl_desc        varchar(50),
    cl_session     varchar(6),
    cl_time        varchar(16),
    cl_days        varchar(20),
    cl_note        text,
    semester       varchar(50),
    type           integer,
    department     integer,
    bln_autoenroll smallint,
    cl_enrollment  smallint
);
-- Class codes are unique (compared as the engine compares text).
CREATE UNIQUE INDEX classes_cl_code_uq ON classes (cl_code);

-- One row per question of an attempt, found by question number (de_id), attempt and section. No width given: answer order 255.
CREATE TABLE detail (
    de_id              integer,
    su_id              integer,
    section_id         integer,
    de_percent         double precision,
    de_score           double precision,
    de_answer          text,
    de_answerrtf       text,
    de_notesrtf        text,
    de_answer_order    varchar(255),
    de_text_supplement text,
    de_timespent       double precision,
    de_timesanswered   integer,
    de_question_order  integer,
    de_qid             integer,
    de_bookmark        smallint,
    de_feedbackrtf     text
);
-- A question is answered once per attempt and section: a write found by these values reaches one row.
CREATE UNIQUE INDEX detail_su_section_de_uq ON detail (su_id, section_id, de_id);

-- No width given: the link key gets 255 characters.
CREATE TABLE direct_test_link (
    link_key   varchar(255) PRIMARY KEY,
    tst_id     integer,
    cl_id      integer,
    ta_id      integer,
    last_used  timestamp,
    expiration timestamp
);

-- Computer names get 255 characters here (the settings box allows 32). Nothing writes lk_cl_id;
-- it is there because the lock list joins classes on it.
CREATE TABLE locks (
    lk_id            serial PRIMARY KEY,
    lk_ta_id         integer,
    lk_tst_id        integer,
    lk_action        smallint,
    lk_creation_time timestamp,
    lk_location      varchar(255),
    lk_cl_id         integer
);
CREATE INDEX locks_lk_ta_id ON locks (lk_ta_id);
CREATE INDEX locks_lk_tst_id ON locks (lk_tst_id);

CREATE TABLE log_types (
    log_type      integer PRIMARY KEY,
    log_type_text varchar(255)
);

-- The institution's logo: at most one row.
CREATE TABLE logobin (
    pic  bytea,
    size integer
);

CREATE TABLE logs (
    log_id      serial PRIMARY KEY,
    log_time    timestamp,
    log_ta_id   integer,
    log_type    integer,
    log_message text,
    log_where   varchar(255)
);
CREATE INDEX logs_log_time ON logs (log_time);
CREATE INDEX logs_log_ta_id ON logs (log_ta_id);

-- Media items (1 picture, 2 video, 3 sound, 5 other). No width given: names 255.
CREATE TABLE media (
    media_id       serial PRIMARY KEY,
    topic_id       integer,
    media_desc     varchar(255),
    media_filename varchar(255),
    media_type     smallint,
    media_size     integer,
    media_hitcount integer,
    hier_id        integer
);
CREATE INDEX media_folder ON media (hier_id);

-- Media folders. No width given: names 255.
CREATE TABLE media_hier (
    hier_id   serial PRIMARY KEY,
    hier_name varchar(255),
    parent_id integer
);

-- The bytes of each media item (id = media_id).
CREATE TABLE mediabin (
    id   integer,
    size integer,
    pic  bytea
);
CREATE INDEX mediabin_id ON mediabin (id);

CREATE TABLE message (
    msg_id         serial PRIMARY KEY,
    owner_id       integer,
    msg_owner_type smallint,
    msg_when       smallint,
    msg_type       smallint,
    msg_text       text,
    msg_lt_s_type  varchar(1),
    msg_lt_s_val   real,
    msg_gt_s_type  varchar(1),
    msg_gt_s_val   real,
    msg_lt_at_type varchar(1),
    msg_lt_at_val  real,
    msg_gt_at_type varchar(1),
    msg_gt_at_val  real,
    msg_active     smallint,
    msg_options    text
);
CREATE INDEX message_owner ON message (owner_id, msg_owner_type);

-- The question banks, by subject (topic_id); same shape as vl_questions.
CREATE TABLE qb_questions (
    q_number           integer,
    q_id               serial PRIMARY KEY,
    tst_id             integer,
    section_id         integer,
    q_text             text,
    q_textrtf          text,
    q_type             varchar(50),
    q_points           double precision,
    q_random           smallint,
    q_partial          smallint,
    q_numberofanswers  integer,
    q_picturepath      varchar(255),
    q_pictureposition  varchar(50),
    q_pictureminimized smallint,
    q_answer1          text,
    q_answer2          text,
    q_answer3          text,
    q_answer4          text,
    q_answer5          text,
    q_answer6          text,
    q_answer7          text,
    q_answer8          text,
    q_answer9          text,
    q_answer10         text,
    q_correct          varchar(32),
    pic_id             integer,
    topic_id           integer,
    q_referencetext    varchar(255),
    q_hint             varchar(255),
    q_timeperquestion  integer,
    q_feedback         text,
    q_spec_ans_score   smallint,
    q_ans1_points      double precision,
    q_ans2_points      double precision,
    q_ans3_points      double precision,
    q_ans4_points      double precision,
    q_ans5_points      double precision,
    q_ans6_points      double precision,
    q_ans7_points      double precision,
    q_ans8_points      double precision,
    q_ans9_points      double precision,
    q_ans10_points     double precision,
    q_inc_points       double precision,
    q_count_omit_inc   smallint,
    fb_media_id        integer,
    fb_url             varchar(255),
    fb_label           varchar(255),
    q_notes            text,
    media_opts         varchar(25),
    ta_id              integer,
    cdate              timestamp
);
CREATE INDEX qb_questions_topic_id ON qb_questions (topic_id);
CREATE INDEX qb_questions_tst_id ON qb_questions (tst_id);

-- section_bank is long text, like tests.tst_bank: a bank string of subject and count pairs outgrows 255 characters.
CREATE TABLE sections (
    section_id         serial PRIMARY KEY,
    section_num        integer,
    tst_id             integer,
    ta_id              integer,
    section_name       varchar(50),
    section_total      real,
    section_timed      smallint,
    section_timelimit  integer,
    section_bank       text,
    pass_fail_percent  varchar(6),
    section_random     smallint,
    stop_when_pass     smallint,
    stop_when_corr     smallint,
    stop_when_corr_num integer,
    stop_when_inc      smallint,
    stop_when_inc_num  integer,
    stop_partial_inc   smallint,
    section_guiopts    varchar(255)
);
CREATE INDEX sections_tst_id ON sections (tst_id);

-- Ties a stand-alone database's test to the central test and class.
CREATE TABLE standalone (
    tst_id     integer,
    cl_id      integer,
    cl_name    varchar(50),
    tst_name   varchar(50),
    new_tst_id integer,
    imported   smallint
);

-- One row per attempt.
CREATE TABLE summary (
    su_id              serial PRIMARY KEY,
    tst_id             integer,
    ta_id              integer,
    cl_id              integer,
    su_attempts        smallint,
    su_lastscore       double precision,
    su_test_center     varchar(255),
    su_q_bank          text,
    su_q_bank_score    double precision,
    su_exit_ok         smallint,
    su_finished        smallint,
    su_datestarted     timestamp,
    su_dateended       timestamp,
    su_timeused        double precision,
    su_survey          integer,
    su_objective_score double precision,
    su_passed          smallint,
    su_corrupt         smallint,
    su_proctor_id      integer,
    su_current_section integer
);
CREATE INDEX summary_test ON summary (tst_id, cl_id, ta_id);
CREATE INDEX summary_ta_id ON summary (ta_id);

-- One row per section of an attempt; su_s_q_bank holds the drawn question set as a filter text.
CREATE TABLE summary_section (
    su_id                 integer,
    section_id            integer,
    section_order         integer,
    su_s_lastscore        double precision,
    su_s_q_bank           text,
    su_s_q_bank_score     double precision,
    su_s_datestarted      timestamp,
    su_s_dateended        timestamp,
    su_s_timeused         double precision,
    su_s_objective_score  double precision,
    su_s_passed           smallint,
    su_s_current_question integer
);
CREATE INDEX summary_section_su_id ON summary_section (su_id, section_id);

-- Report scratch rows of the survey analysis, keyed by the running user (currusr_id).
CREATE TABLE surveyorder (
    currusr_id integer,
    de_id      integer,
    answer     integer,
    fd_order   integer,
    totrecs    integer,
    answertext text
);
CREATE INDEX surveyorder_currusr_id ON surveyorder (currusr_id);

-- User folders. No width given: names 255.
CREATE TABLE taker_hier (
    hier_id   serial PRIMARY KEY,
    hier_name varchar(255),
    parent_id integer,
    hier_type smallint
);

-- Users. Widths are those of the user boxes; the recent-tests list gets 255, the permission text 10.
-- The login flags default to false: rows added without them (user import) must load and log in.
CREATE TABLE takers (
    ta_id            serial PRIMARY KEY,
    ta_status        smallint,
    ta_last          varchar(20),
    ta_first         varchar(20),
    ta_mi            varchar(20),
    ta_id1           varchar(11),
    ta_id2           varchar(15),
    ta_phone         varchar(15),
    ta_address       varchar(50),
    ta_city          varchar(15),
    ta_state         varchar(2),
    ta_country       varchar(50),
    ta_zip           varchar(10),
    ta_password      varchar(255),
    ta_username      varchar(255),
    ta_logindisabled smallint DEFAULT 0,
    ta_resetpassword smallint DEFAULT 0,
    ta_note          text,
    ta_usertype      integer,
    ta_showhelp      smallint DEFAULT 0,
    ta_isdisabled    smallint DEFAULT 0,
    ta_permissions   varchar(10),
    ta_last5tests    varchar(255),
    ta_email         varchar(100),
    ta_gender        varchar(1),
    ta_custom1       varchar(255),
    ta_custom2       varchar(255),
    ta_custom3       varchar(255),
    ta_custom4       varchar(255),
    ta_custom5       varchar(255),
    ta_custom6       varchar(255),
    ta_custom7       varchar(255),
    ta_custom8       varchar(255),
    ta_custom9       varchar(255),
    ta_custom10      varchar(255),
    hier_id          integer
);
CREATE INDEX takers_hier_id ON takers (hier_id);
-- No two users of one name, whatever the letter case; a primary id at most once (Null any number of times).
CREATE UNIQUE INDEX takers_ta_username_uq ON takers (lower(ta_username));
CREATE UNIQUE INDEX takers_ta_id1_uq ON takers (ta_id1);

CREATE TABLE takers_classes (
    ta_id integer,
    cl_id integer
);
CREATE INDEX takers_classes_ta_id ON takers_classes (ta_id, cl_id);
CREATE INDEX takers_classes_cl_id ON takers_classes (cl_id);

CREATE TABLE takers_tests (
    tst_id   integer,
    cl_id    integer,
    ta_id    integer,
    enrolled timestamp
);
CREATE INDEX takers_tests_test ON takers_tests (tst_id, cl_id, ta_id);
CREATE INDEX takers_tests_ta_id ON takers_tests (ta_id);

-- Tests, surveys and question-bank subjects. The retake counts are small integers (the dialog allows three digits);
-- tst_schedule_opts gets 255 characters: its staggered-retakes part has no limit of its own.
CREATE TABLE tests (
    tst_id                   serial PRIMARY KEY,
    tst_name                 varchar(40),
    tst_desc                 varchar(255),
    tst_ta_id                integer,
    tst_created              timestamp,
    tst_modified             timestamp,
    tst_total                real,
    tst_random               smallint,
    tst_bank                 text,
    tst_bank_type            double precision,
    tst_def_score            double precision,
    tst_active               smallint,
    tst_active_from          timestamp,
    tst_active_to            timestamp,
    tst_retake_options       smallint,
    tst_retake_times         smallint,
    tst_retake_when          smallint,
    tst_at_beginning         integer,
    tst_accumulatetime       smallint,
    tst_timed                smallint,
    tst_timelimit            integer,
    tst_disc                 smallint,
    tst_disctext             text,
    tst_showcorrectanswer    smallint,
    tst_showscore            smallint,
    tst_answeronce           smallint,
    tst_forwardonly          smallint,
    tst_showhint             smallint,
    tst_newquestion          smallint,
    tst_gradescale           varchar(255),
    tst_feedbacksoundok      integer,
    tst_feedbacksoundnok     integer,
    tst_feedbacksoundpartial integer,
    tst_multiplescores       smallint,
    tst_webstatus            integer,
    tst_testtype             integer,
    tst_surveytofollow       integer,
    tst_surveytofollowclass  integer,
    tst_completesurvey       smallint,
    tst_printcertificate     smallint,
    tst_certificate          varchar(255),
    tst_certificatetext      text,
    tst_showpassfail         smallint,
    tst_passfailpercent      varchar(6),
    tst_otheroptions         varchar(255),
    tst_enablecp             smallint,
    tst_enableps             smallint,
    tst_prereqtest           integer,
    tst_prereqtestclass      integer,
    tst_allowreview          smallint,
    tst_feedbackquestion     smallint,
    tst_feedbacktest         smallint,
    tst_endpass              smallint,
    tst_endfail              smallint,
    tst_complete             smallint,
    tst_duallogin            smallint,
    tst_securetesting        smallint,
    tst_note                 text,
    show_score_during        smallint,
    no_omit                  smallint,
    ans_verify               smallint,
    feedback_correct         smallint,
    feedback_partial         smallint,
    tst_passed_when          varchar(255),
    tst_pausetime            smallint,
    tst_qfeedback_during     smallint,
    tst_qfeedback_after      smallint,
    tst_print_tmpl           text,
    tst_print_opt            smallint,
    tst_schedule_opts        varchar(255),
    tst_guiopts              varchar(255)
);

CREATE TABLE tests_classes (
    tst_id integer,
    cl_id  integer
);
CREATE INDEX tests_classes_tst_id ON tests_classes (tst_id, cl_id);
CREATE INDEX tests_classes_cl_id ON tests_classes (cl_id);

-- Report scratch rows of the answer analysis, keyed by the running user (currusr_id).
CREATE TABLE tmp_answer (
    tst_id          integer,
    section_id      integer,
    cl_id           integer,
    q_number        integer,
    currusr_id      integer,
    topic_id        integer,
    q_type          varchar(50),
    q_correct       varchar(32),
    tot_num_correct integer,
    tot_num_wrong   integer,
    tot_num_skipped integer,
    tot_num_other   integer,
    ques1_wrong     integer,
    ques2_wrong     integer,
    ques3_wrong     integer,
    ques4_wrong     integer,
    ques5_wrong     integer,
    ques6_wrong     integer,
    ques7_wrong     integer,
    ques8_wrong     integer,
    ques9_wrong     integer,
    ques10_wrong    integer
);
CREATE INDEX tmp_answer_currusr_id ON tmp_answer (currusr_id);

-- Report scratch rows (item analysis, surveys): the question table's columns and the running user.
CREATE TABLE tmp_questions (
    currusr_id         integer,
    q_number           integer,
    q_id               integer,
    tst_id             integer,
    section_id         integer,
    q_text             text,
    q_textrtf          text,
    q_type             varchar(50),
    q_points           double precision,
    q_random           smallint,
    q_partial          smallint,
    q_numberofanswers  integer,
    q_picturepath      varchar(255),
    q_pictureposition  varchar(50),
    q_pictureminimized smallint,
    q_answer1          text,
    q_answer2          text,
    q_answer3          text,
    q_answer4          text,
    q_answer5          text,
    q_answer6          text,
    q_answer7          text,
    q_answer8          text,
    q_answer9          text,
    q_answer10         text,
    q_correct          varchar(32),
    pic_id             integer,
    topic_id           integer,
    q_referencetext    varchar(255),
    q_hint             varchar(255),
    q_timeperquestion  integer,
    q_feedback         text,
    q_spec_ans_score   smallint,
    q_ans1_points      double precision,
    q_ans2_points      double precision,
    q_ans3_points      double precision,
    q_ans4_points      double precision,
    q_ans5_points      double precision,
    q_ans6_points      double precision,
    q_ans7_points      double precision,
    q_ans8_points      double precision,
    q_ans9_points      double precision,
    q_ans10_points     double precision,
    q_inc_points       double precision,
    q_count_omit_inc   smallint,
    fb_media_id        integer,
    fb_url             varchar(255),
    fb_label           varchar(255),
    q_notes            text,
    media_opts         varchar(25)
);
CREATE INDEX tmp_questions_currusr_id ON tmp_questions (currusr_id);

-- Report scratch rows of the survey analysis: the attempt table's columns and the running user.
CREATE TABLE tmp_summary (
    currusr_id         integer,
    su_id              integer,
    tst_id             integer,
    ta_id              integer,
    cl_id              integer,
    su_attempts        smallint,
    su_lastscore       double precision,
    su_test_center     varchar(255),
    su_q_bank          text,
    su_q_bank_score    double precision,
    su_exit_ok         smallint,
    su_finished        smallint,
    su_datestarted     timestamp,
    su_dateended       timestamp,
    su_timeused        double precision,
    su_survey          integer,
    su_objective_score double precision,
    su_passed          smallint,
    su_corrupt         smallint,
    su_proctor_id      integer,
    su_current_section integer
);
CREATE INDEX tmp_summary_currusr_id ON tmp_summary (currusr_id);

-- Question-bank subjects.
CREATE TABLE topics (
    topic_id     serial PRIMARY KEY,
    topic_name   varchar(255),
    parent_topic integer
);

-- Marks a stand-alone database. The options are read as text (no width given: 255).
CREATE TABLE tst_st (
    tst_id       integer,
    st           smallint,
    option_login varchar(255),
    option_take  varchar(255),
    option_exit  varchar(255),
    option_other varchar(255)
);

-- No width given: versions 50.
CREATE TABLE uld_history (
    uld_date      timestamp,
    uld_type      integer,
    uld_itemid    integer,
    uld_vlversion varchar(50)
);

-- The launchers' update list. No width given: names and paths 255, versions 50.
CREATE TABLE updatebin (
    fileName      varchar(255),
    destPath      varchar(255),
    version       varchar(50),
    size          integer,
    data          bytea,
    for_rizode    smallint,
    for_vl        smallint,
    create_date   timestamp,
    self_register smallint
);

-- The questions of tests and surveys.
CREATE TABLE vl_questions (
    q_number           integer,
    q_id               serial PRIMARY KEY,
    tst_id             integer,
    section_id         integer,
    q_text             text,
    q_textrtf          text,
    q_type             varchar(50),
    q_points           double precision,
    q_random           smallint,
    q_partial          smallint,
    q_numberofanswers  integer,
    q_picturepath      varchar(255),
    q_pictureposition  varchar(50),
    q_pictureminimized smallint,
    q_answer1          text,
    q_answer2          text,
    q_answer3          text,
    q_answer4          text,
    q_answer5          text,
    q_answer6          text,
    q_answer7          text,
    q_answer8          text,
    q_answer9          text,
    q_answer10         text,
    q_correct          varchar(32),
    pic_id             integer,
    topic_id           integer,
    q_referencetext    varchar(255),
    q_hint             varchar(255),
    q_timeperquestion  integer,
    q_feedback         text,
    q_spec_ans_score   smallint,
    q_ans1_points      double precision,
    q_ans2_points      double precision,
    q_ans3_points      double precision,
    q_ans4_points      double precision,
    q_ans5_points      double precision,
    q_ans6_points      double precision,
    q_ans7_points      double precision,
    q_ans8_points      double precision,
    q_ans9_points      double precision,
    q_ans10_points     double precision,
    q_inc_points       double precision,
    q_count_omit_inc   smallint,
    fb_media_id        integer,
    fb_url             varchar(255),
    fb_label           varchar(255),
    q_notes            text,
    media_opts         varchar(25)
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
