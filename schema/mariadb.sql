-- Schema 2.4.15.0 of the suite's database for MariaDB / MySQL.
-- InnoDB, utf8mb4 with an accent-sensitive, case-insensitive collation; flags are SMALLINT 1/0.

-- The institution's settings: one row. Designations 50 characters (no width given).
CREATE TABLE admin (
    ad_version           VARCHAR(10),
    ad_loglevel          INT,
    ad_institutioninfo   VARCHAR(50),
    ad_institutionaddl   VARCHAR(255),
    ad_genericdisclaimer LONGTEXT,
    ad_db_update_prompt  SMALLINT,
    ad_testlogoshow      SMALLINT,
    ad_testlogoname      VARCHAR(255),
    ad_warnoncount       SMALLINT,
    ad_logcount          INT,
    sadministratorname   VARCHAR(50),
    sadministratorsname  VARCHAR(50),
    sinstructorname      VARCHAR(50),
    sinstructorsname     VARCHAR(50),
    stakername           VARCHAR(50),
    stakersname          VARCHAR(50),
    sclassname           VARCHAR(50),
    sclassesname         VARCHAR(50),
    print_tmpl           LONGTEXT,
    user_custom_1        VARCHAR(50),
    user_custom_2        VARCHAR(50),
    user_custom_3        VARCHAR(50),
    user_custom_4        VARCHAR(50),
    user_custom_5        VARCHAR(50),
    user_custom_6        VARCHAR(50),
    user_custom_7        VARCHAR(50),
    user_custom_8        VARCHAR(50),
    user_custom_9        VARCHAR(50),
    user_custom_10       VARCHAR(50),
    smtp_host            VARCHAR(255),
    smtp_port            INT,
    smtp_user            VARCHAR(255),
    smtp_pass            VARCHAR(255),
    smtp_from            VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- Ways of checking a login, tried by try_order. The directory query gets 1024 characters, the rest 255 (no width given).
CREATE TABLE authentication (
    auth_id           INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    try_order         INT,
    dir_type          SMALLINT,
    url               VARCHAR(1024),
    username_dir_mask VARCHAR(255),
    username_vl_mask  VARCHAR(255),
    taker_hier_id     INT,
    flags             INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

CREATE TABLE classes (
    cl_id          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    cl_code        VARCHAR(16),
    cl_desc        VARCHAR(50),
    cl_session     VARCHAR(6),
    cl_time        VARCHAR(16),
    cl_days        VARCHAR(20),
    cl_note        LONGTEXT,
    semester       VARCHAR(50),
    type           INT,
    department     INT,
    bln_autoenroll SMALLINT,
    cl_enrollment  SMALLINT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
-- Class codes are unique (compared as the engine compares text).
CREATE UNIQUE INDEX classes_cl_code_uq ON classes (cl_code);

-- One row per question of an attempt, found by question number (de_id), attempt and section. No width given: answer order 255.
CREATE TABLE detail (
    de_id              INT,
    su_id              INT,
    section_id         INT,
    de_percent         DOUBLE,
    de_score           DOUBLE,
    de_answer          LONGTEXT,
    de_answerrtf       LONGTEXT,
    de_notesrtf        LONGTEXT,
    de_answer_order    VARCHAR(255),
    de_text_supplement LONGTEXT,
    de_timespent       DOUBLE,
    de_timesanswered   INT,
    de_question_order  INT,
    de_qid             INT,
    de_bookmark        SMALLINT,
    de_feedbackrtf     LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
-- A question is answered once per attempt and section: a write found by these values reaches one row.
CREATE UNIQUE INDEX detail_su_section_de_uq ON detail (su_id, section_id, de_id);

-- No width given: the link key gets 255 characters.
CREATE TABLE direct_test_link (
    link_key   VARCHAR(255) NOT NULL PRIMARY KEY,
    tst_id     INT,
    cl_id      INT,
    ta_id      INT,
    last_used  DATETIME,
    expiration DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- Computer names get 255 characters here (the settings box allows 32). Nothing writes lk_cl_id;
-- it is there because the lock list joins classes on it.
CREATE TABLE locks (
    lk_id            INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    lk_ta_id         INT,
    lk_tst_id        INT,
    lk_action        SMALLINT,
    lk_creation_time DATETIME,
    lk_location      VARCHAR(255),
    lk_cl_id         INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX locks_lk_ta_id ON locks (lk_ta_id);
CREATE INDEX locks_lk_tst_id ON locks (lk_tst_id);

CREATE TABLE log_types (
    log_type      INT NOT NULL PRIMARY KEY,
    log_type_text VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- The institution's logo: at most one row.
CREATE TABLE logobin (
    pic  LONGBLOB,
    size INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

CREATE TABLE logs (
    log_id      INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    log_time    DATETIME,
    log_ta_id   INT,
    log_type    INT,
    log_message LONGTEXT,
    log_where   VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX logs_log_time ON logs (log_time);
CREATE INDEX logs_log_ta_id ON logs (log_ta_id);

-- Media items (1 picture, 2 video, 3 sound, 5 other). No width given: names 255.
CREATE TABLE media (
    media_id       INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    topic_id       INT,
    media_desc     VARCHAR(255),
    media_filename VARCHAR(255),
    media_type     SMALLINT,
    media_size     INT,
    media_hitcount INT,
    hier_id        INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX media_folder ON media (hier_id);

-- Media folders. No width given: names 255.
CREATE TABLE media_hier (
    hier_id   INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    hier_name VARCHAR(255),
    parent_id INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- The bytes of each media item (id = media_id).
CREATE TABLE mediabin (
    id   INT,
    size INT,
    pic  LONGBLOB
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX mediabin_id ON mediabin (id);

CREATE TABLE message (
    msg_id         INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    owner_id       INT,
    msg_owner_type SMALLINT,
    msg_when       SMALLINT,
    msg_type       SMALLINT,
    msg_text       LONGTEXT,
    msg_lt_s_type  VARCHAR(1),
    msg_lt_s_val   FLOAT,
    msg_gt_s_type  VARCHAR(1),
    msg_gt_s_val   FLOAT,
    msg_lt_at_type VARCHAR(1),
    msg_lt_at_val  FLOAT,
    msg_gt_at_type VARCHAR(1),
    msg_gt_at_val  FLOAT,
    msg_active     SMALLINT,
    msg_options    LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX message_owner ON message (owner_id, msg_owner_type);

-- The question banks, by subject (topic_id); same shape as vl_questions.
CREATE TABLE qb_questions (
    q_number           INT,
    q_id               INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    tst_id             INT,
    section_id         INT,
    q_text             LONGTEXT,
    q_textrtf          LONGTEXT,
    q_type             VARCHAR(50),
    q_points           DOUBLE,
    q_random           SMALLINT,
    q_partial          SMALLINT,
    q_numberofanswers  INT,
    q_picturepath      VARCHAR(255),
    q_pictureposition  VARCHAR(50),
    q_pictureminimized SMALLINT,
    q_answer1          LONGTEXT,
    q_answer2          LONGTEXT,
    q_answer3          LONGTEXT,
    q_answer4          LONGTEXT,
    q_answer5          LONGTEXT,
    q_answer6          LONGTEXT,
    q_answer7          LONGTEXT,
    q_answer8          LONGTEXT,
    q_answer9          LONGTEXT,
    q_answer10         LONGTEXT,
    q_correct          VARCHAR(32),
    pic_id             INT,
    topic_id           INT,
    q_referencetext    VARCHAR(255),
    q_hint             VARCHAR(255),
    q_timeperquestion  INT,
    q_feedback         LONGTEXT,
    q_spec_ans_score   SMALLINT,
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
    q_count_omit_inc   SMALLINT,
    fb_media_id        INT,
    fb_url             VARCHAR(255),
    fb_label           VARCHAR(255),
    q_notes            LONGTEXT,
    media_opts         VARCHAR(25),
    ta_id              INT,
    cdate              DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX qb_questions_topic_id ON qb_questions (topic_id);
CREATE INDEX qb_questions_tst_id ON qb_questions (tst_id);

-- section_bank is long text, like tests.tst_bank: a bank string of subject and count pairs outgrows 255 characters.
CREATE TABLE sections (
    section_id         INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    section_num        INT,
    tst_id             INT,
    ta_id              INT,
    section_name       VARCHAR(50),
    section_total      FLOAT,
    section_timed      SMALLINT,
    section_timelimit  INT,
    section_bank       LONGTEXT,
    pass_fail_percent  VARCHAR(6),
    section_random     SMALLINT,
    stop_when_pass     SMALLINT,
    stop_when_corr     SMALLINT,
    stop_when_corr_num INT,
    stop_when_inc      SMALLINT,
    stop_when_inc_num  INT,
    stop_partial_inc   SMALLINT,
    section_guiopts    VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX sections_tst_id ON sections (tst_id);

-- Ties a stand-alone database's test to the central test and class.
CREATE TABLE standalone (
    tst_id     INT,
    cl_id      INT,
    cl_name    VARCHAR(50),
    tst_name   VARCHAR(50),
    new_tst_id INT,
    imported   SMALLINT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- One row per attempt.
CREATE TABLE summary (
    su_id              INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    tst_id             INT,
    ta_id              INT,
    cl_id              INT,
    su_attempts        SMALLINT,
    su_lastscore       DOUBLE,
    su_test_center     VARCHAR(255),
    su_q_bank          LONGTEXT,
    su_q_bank_score    DOUBLE,
    su_exit_ok         SMALLINT,
    su_finished        SMALLINT,
    su_datestarted     DATETIME,
    su_dateended       DATETIME,
    su_timeused        DOUBLE,
    su_survey          INT,
    su_objective_score DOUBLE,
    su_passed          SMALLINT,
    su_corrupt         SMALLINT,
    su_proctor_id      INT,
    su_current_section INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX summary_test ON summary (tst_id, cl_id, ta_id);
CREATE INDEX summary_ta_id ON summary (ta_id);

-- One row per section of an attempt; su_s_q_bank holds the drawn question set as a filter text.
CREATE TABLE summary_section (
    su_id                 INT,
    section_id            INT,
    section_order         INT,
    su_s_lastscore        DOUBLE,
    su_s_q_bank           LONGTEXT,
    su_s_q_bank_score     DOUBLE,
    su_s_datestarted      DATETIME,
    su_s_dateended        DATETIME,
    su_s_timeused         DOUBLE,
    su_s_objective_score  DOUBLE,
    su_s_passed           SMALLINT,
    su_s_current_question INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX summary_section_su_id ON summary_section (su_id, section_id);

-- Report scratch rows of the survey analysis, keyed by the running user (currusr_id).
CREATE TABLE surveyorder (
    currusr_id INT,
    de_id      INT,
    answer     INT,
    fd_order   INT,
    totrecs    INT,
    answertext LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX surveyorder_currusr_id ON surveyorder (currusr_id);

-- User folders. No width given: names 255.
CREATE TABLE taker_hier (
    hier_id   INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    hier_name VARCHAR(255),
    parent_id INT,
    hier_type SMALLINT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- Users. Widths are those of the user boxes; the recent-tests list gets 255, the permission text 10.
-- The login flags default to false: rows added without them (user import) must load and log in.
CREATE TABLE takers (
    ta_id            INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ta_status        SMALLINT,
    ta_last          VARCHAR(20),
    ta_first         VARCHAR(20),
    ta_mi            VARCHAR(20),
    ta_id1           VARCHAR(11),
    ta_id2           VARCHAR(15),
    ta_phone         VARCHAR(15),
    ta_address       VARCHAR(50),
    ta_city          VARCHAR(15),
    ta_state         VARCHAR(2),
    ta_country       VARCHAR(50),
    ta_zip           VARCHAR(10),
    ta_password      VARCHAR(255),
    ta_username      VARCHAR(255),
    ta_logindisabled SMALLINT DEFAULT 0,
    ta_resetpassword SMALLINT DEFAULT 0,
    ta_note          LONGTEXT,
    ta_usertype      INT,
    ta_showhelp      SMALLINT DEFAULT 0,
    ta_isdisabled    SMALLINT DEFAULT 0,
    ta_permissions   VARCHAR(10),
    ta_last5tests    VARCHAR(255),
    ta_email         VARCHAR(100),
    ta_gender        VARCHAR(1),
    ta_custom1       VARCHAR(255),
    ta_custom2       VARCHAR(255),
    ta_custom3       VARCHAR(255),
    ta_custom4       VARCHAR(255),
    ta_custom5       VARCHAR(255),
    ta_custom6       VARCHAR(255),
    ta_custom7       VARCHAR(255),
    ta_custom8       VARCHAR(255),
    ta_custom9       VARCHAR(255),
    ta_custom10      VARCHAR(255),
    hier_id          INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX takers_hier_id ON takers (hier_id);
-- No two users of one name, whatever the letter case; a primary id at most once (Null any number of times).
CREATE UNIQUE INDEX takers_ta_username_uq ON takers (ta_username);
CREATE UNIQUE INDEX takers_ta_id1_uq ON takers (ta_id1);

CREATE TABLE takers_classes (
    ta_id INT,
    cl_id INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX takers_classes_ta_id ON takers_classes (ta_id, cl_id);
CREATE INDEX takers_classes_cl_id ON takers_classes (cl_id);

CREATE TABLE takers_tests (
    tst_id   INT,
    cl_id    INT,
    ta_id    INT,
    enrolled DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX takers_tests_test ON takers_tests (tst_id, cl_id, ta_id);
CREATE INDEX takers_tests_ta_id ON takers_tests (ta_id);

-- Tests, surveys and question-bank subjects. The retake counts are small integers (the dialog allows three digits);
-- tst_schedule_opts gets 255 characters: its staggered-retakes part has no limit of its own.
CREATE TABLE tests (
    tst_id                   INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    tst_name                 VARCHAR(40),
    tst_desc                 VARCHAR(255),
    tst_ta_id                INT,
    tst_created              DATETIME,
    tst_modified             DATETIME,
    tst_total                FLOAT,
    tst_random               SMALLINT,
    tst_bank                 LONGTEXT,
    tst_bank_type            DOUBLE,
    tst_def_score            DOUBLE,
    tst_active               SMALLINT,
    tst_active_from          DATETIME,
    tst_active_to            DATETIME,
    tst_retake_options       SMALLINT,
    tst_retake_times         SMALLINT,
    tst_retake_when          SMALLINT,
    tst_at_beginning         INT,
    tst_accumulatetime       SMALLINT,
    tst_timed                SMALLINT,
    tst_timelimit            INT,
    tst_disc                 SMALLINT,
    tst_disctext             LONGTEXT,
    tst_showcorrectanswer    SMALLINT,
    tst_showscore            SMALLINT,
    tst_answeronce           SMALLINT,
    tst_forwardonly          SMALLINT,
    tst_showhint             SMALLINT,
    tst_newquestion          SMALLINT,
    tst_gradescale           VARCHAR(255),
    tst_feedbacksoundok      INT,
    tst_feedbacksoundnok     INT,
    tst_feedbacksoundpartial INT,
    tst_multiplescores       SMALLINT,
    tst_webstatus            INT,
    tst_testtype             INT,
    tst_surveytofollow       INT,
    tst_surveytofollowclass  INT,
    tst_completesurvey       SMALLINT,
    tst_printcertificate     SMALLINT,
    tst_certificate          VARCHAR(255),
    tst_certificatetext      LONGTEXT,
    tst_showpassfail         SMALLINT,
    tst_passfailpercent      VARCHAR(6),
    tst_otheroptions         VARCHAR(255),
    tst_enablecp             SMALLINT,
    tst_enableps             SMALLINT,
    tst_prereqtest           INT,
    tst_prereqtestclass      INT,
    tst_allowreview          SMALLINT,
    tst_feedbackquestion     SMALLINT,
    tst_feedbacktest         SMALLINT,
    tst_endpass              SMALLINT,
    tst_endfail              SMALLINT,
    tst_complete             SMALLINT,
    tst_duallogin            SMALLINT,
    tst_securetesting        SMALLINT,
    tst_note                 LONGTEXT,
    show_score_during        SMALLINT,
    no_omit                  SMALLINT,
    ans_verify               SMALLINT,
    feedback_correct         SMALLINT,
    feedback_partial         SMALLINT,
    tst_passed_when          VARCHAR(255),
    tst_pausetime            SMALLINT,
    tst_qfeedback_during     SMALLINT,
    tst_qfeedback_after      SMALLINT,
    tst_print_tmpl           LONGTEXT,
    tst_print_opt            SMALLINT,
    tst_schedule_opts        VARCHAR(255),
    tst_guiopts              VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

CREATE TABLE tests_classes (
    tst_id INT,
    cl_id  INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX tests_classes_tst_id ON tests_classes (tst_id, cl_id);
CREATE INDEX tests_classes_cl_id ON tests_classes (cl_id);

-- Report scratch rows of the answer analysis, keyed by the running user (currusr_id).
CREATE TABLE tmp_answer (
    tst_id          INT,
    section_id      INT,
    cl_id           INT,
    q_number        INT,
    currusr_id      INT,
    topic_id        INT,
    q_type          VARCHAR(50),
    q_correct       VARCHAR(32),
    tot_num_correct INT,
    tot_num_wrong   INT,
    tot_num_skipped INT,
    tot_num_other   INT,
    ques1_wrong     INT,
    ques2_wrong     INT,
    ques3_wrong     INT,
    ques4_wrong     INT,
    ques5_wrong     INT,
    ques6_wrong     INT,
    ques7_wrong     INT,
    ques8_wrong     INT,
    ques9_wrong     INT,
    ques10_wrong    INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX tmp_answer_currusr_id ON tmp_answer (currusr_id);

-- Report scratch rows (item analysis, surveys): the question table's columns and the running user.
CREATE TABLE tmp_questions (
    currusr_id         INT,
    q_number           INT,
    q_id               INT,
    tst_id             INT,
    section_id         INT,
    q_text             LONGTEXT,
    q_textrtf          LONGTEXT,
    q_type             VARCHAR(50),
    q_points           DOUBLE,
    q_random           SMALLINT,
    q_partial          SMALLINT,
    q_numberofanswers  INT,
    q_picturepath      VARCHAR(255),
    q_pictureposition  VARCHAR(50),
    q_pictureminimized SMALLINT,
    q_answer1          LONGTEXT,
    q_answer2          LONGTEXT,
    q_answer3          LONGTEXT,
    q_answer4          LONGTEXT,
    q_answer5          LONGTEXT,
    q_answer6          LONGTEXT,
    q_answer7          LONGTEXT,
    q_answer8          LONGTEXT,
    q_answer9          LONGTEXT,
    q_answer10         LONGTEXT,
    q_correct          VARCHAR(32),
    pic_id             INT,
    topic_id           INT,
    q_referencetext    VARCHAR(255),
    q_hint             VARCHAR(255),
    q_timeperquestion  INT,
    q_feedback         LONGTEXT,
    q_spec_ans_score   SMALLINT,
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
    q_count_omit_inc   SMALLINT,
    fb_media_id        INT,
    fb_url             VARCHAR(255),
    fb_label           VARCHAR(255),
    q_notes            LONGTEXT,
    media_opts         VARCHAR(25)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX tmp_questions_currusr_id ON tmp_questions (currusr_id);

-- Report scratch rows of the survey analysis: the attempt table's columns and the running user.
CREATE TABLE tmp_summary (
    currusr_id         INT,
    su_id              INT,
    tst_id             INT,
    ta_id              INT,
    cl_id              INT,
    su_attempts        SMALLINT,
    su_lastscore       DOUBLE,
    su_test_center     VARCHAR(255),
    su_q_bank          LONGTEXT,
    su_q_bank_score    DOUBLE,
    su_exit_ok         SMALLINT,
    su_finished        SMALLINT,
    su_datestarted     DATETIME,
    su_dateended       DATETIME,
    su_timeused        DOUBLE,
    su_survey          INT,
    su_objective_score DOUBLE,
    su_passed          SMALLINT,
    su_corrupt         SMALLINT,
    su_proctor_id      INT,
    su_current_section INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
CREATE INDEX tmp_summary_currusr_id ON tmp_summary (currusr_id);

-- Question-bank subjects.
CREATE TABLE topics (
    topic_id     INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    topic_name   VARCHAR(255),
    parent_topic INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- Marks a stand-alone database. The options are read as text (no width given: 255).
CREATE TABLE tst_st (
    tst_id       INT,
    st           SMALLINT,
    option_login VARCHAR(255),
    option_take  VARCHAR(255),
    option_exit  VARCHAR(255),
    option_other VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- No width given: versions 50.
CREATE TABLE uld_history (
    uld_date      DATETIME,
    uld_type      INT,
    uld_itemid    INT,
    uld_vlversion VARCHAR(50)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- The launchers' update list. No width given: names and paths 255, versions 50.
CREATE TABLE updatebin (
    fileName      VARCHAR(255),
    destPath      VARCHAR(255),
    version       VARCHAR(50),
    size          INT,
    data          LONGBLOB,
    for_rizode    SMALLINT,
    for_vl        SMALLINT,
    create_date   DATETIME,
    self_register SMALLINT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;

-- The questions of tests and surveys.
CREATE TABLE vl_questions (
    q_number           INT,
    q_id               INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    tst_id             INT,
    section_id         INT,
    q_text             LONGTEXT,
    q_textrtf          LONGTEXT,
    q_type             VARCHAR(50),
    q_points           DOUBLE,
    q_random           SMALLINT,
    q_partial          SMALLINT,
    q_numberofanswers  INT,
    q_picturepath      VARCHAR(255),
    q_pictureposition  VARCHAR(50),
    q_pictureminimized SMALLINT,
    q_answer1          LONGTEXT,
    q_answer2          LONGTEXT,
    q_answer3          LONGTEXT,
    q_answer4          LONGTEXT,
    q_answer5          LONGTEXT,
    q_answer6          LONGTEXT,
    q_answer7          LONGTEXT,
    q_answer8          LONGTEXT,
    q_answer9          LONGTEXT,
    q_answer10         LONGTEXT,
    q_correct          VARCHAR(32),
    pic_id             INT,
    topic_id           INT,
    q_referencetext    VARCHAR(255),
    q_hint             VARCHAR(255),
    q_timeperquestion  INT,
    q_feedback         LONGTEXT,
    q_spec_ans_score   SMALLINT,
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
    q_count_omit_inc   SMALLINT,
    fb_media_id        INT,
    fb_url             VARCHAR(255),
    fb_label           VARCHAR(255),
    q_notes            LONGTEXT,
    media_opts         VARCHAR(25)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_as_ci;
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
