#include "Rizode/ui/frmFeedBack.h"

#include "Rizode/AttemptQuestion.h"
#include "Rizode/CSession.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/secureWindows.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modCache.h"
#include "common/ui/modURL_RTF.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>

namespace rizode {

namespace {

// A design font where it is installed, else the default sans-serif.
QFont designFont(const QString& family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    if (!QFontInfo(f).exactMatch())
        f = QFont(QStringLiteral("Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// A fallback font is often wider than the design's: a fixed text that would be cut
// at its label's design width is drawn smaller instead, down to 8 points.
void fitTextToWidth(QLabel* label)
{
    QFont f = label->font();
    const QVariant design = label->property("designPointSize");
    if (design.isValid())
        f.setPointSizeF(design.toDouble());
    while (f.pointSizeF() > 8 && QFontMetrics(f).horizontalAdvance(label->text()) > label->width())
        f.setPointSizeF(f.pointSizeF() - 1);
    label->setFont(f);
}

QString colorCss(uint32_t bgr)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(bgr & 0xFF).arg((bgr >> 8) & 0xFF).arg((bgr >> 16) & 0xFF);
}

QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

int frmFeedBack::tw(int twips)
{
    return platform::ui::TwipsToPixels(twips);
}

int frmFeedBack::toTwips(int pixels)
{
    return platform::ui::PixelsToTwips(pixels);
}

void frmFeedBack::place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

frmFeedBack::frmFeedBack(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmFeedBack"));
    setWindowTitle(QStringLiteral("Question Feedback"));
    setWindowModality(Qt::WindowModal);
    const QString sans = QStringLiteral("MS Sans Serif");
    const auto label = [this](const char* name, const QString& text, const QFont& font, int l, int t, int w, int h) {
        auto* lb = new QLabel(text, this);
        lb->setObjectName(QLatin1String(name));
        lb->setFont(font);
        lb->setProperty("designPointSize", font.pointSizeF());
        place(lb, l, t, w, h);
        fitTextToWidth(lb);
        return lb;
    };
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(Shape1, 0, 0, 10335, 1215);
    lblFeedbackOK = label("lblFeedbackOK", QStringLiteral("Your response is correct."), designFont(sans, 24), 120, 0, 5415, 615);
    lblFeedbackOK->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    lblFeedbackNotOK = label("lblFeedbackNotOK", QStringLiteral("Your response is incorrect."), designFont(sans, 24), 120, 0, 5775, 495);
    lblFeedbackNotOK->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    lblFeedbackSoSo = label("lblFeedbackSoSo", QStringLiteral("Your response is only partially correct."), designFont(sans, 24), 120,
                            0, 8295, 585);
    lblFeedbackSoSo->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    for (QLabel* l : {lblFeedbackOK, lblFeedbackNotOK, lblFeedbackSoSo})
        l->hide();
    lblFeedbackInfo = label("lblFeedbackInfo", QStringLiteral("The correct answers are displayed below."), designFont(sans, 12, true),
                            120, 525, 6015, 375);
    lblQRef = label("lblQRef", QString(), designFont(sans, 8.25, false, true), 120, 915, 8655, 210);
    lbl_label = label("lbl_label", QStringLiteral("Feedback:"), designFont(sans, 12, true), 120, 1320, 7935, 375);
    const auto button = [this](const char* name, const QString& text, int l, int t, int w, int h) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        place(b, l, t, w, h);
        return b;
    };
    OKButton = button("OKButton", QStringLiteral("Continue"), 9240, 120, 975, 375);
    OKButton->setDefault(true);
    btnShowFB = button("btnShowFB", QStringLiteral("Show Feedback"), 8880, 600, 1335, 375);
    btnFont = button("btnFont", QStringLiteral("Font"), 9360, 1320, 975, 615);
    txtFeedback = new platform::ui::RichTextBox(this);
    txtFeedback->setObjectName(QStringLiteral("txtFeedback"));
    txtFeedback->setReadOnly(true);
    place(txtFeedback, 0, 2040, 9375, 4695);
    ieControl = new QTextBrowser(this);
    ieControl->setObjectName(QStringLiteral("ieControl"));
    // Nothing is fetched: a link goes to the desktop's browser, and only http and https.
    ieControl->setOpenLinks(false);
    ieControl->setOpenExternalLinks(false);
    place(ieControl, 0, 2040, 10335, 4695);
    ieControl->hide();
    activemovie1 = new MediaPlayerControl(this);
    activemovie1->setObjectName(QStringLiteral("activemovie1"));
    activemovie1->AutoSize = false;
    place(activemovie1, 0, 2040, 5175, 4695);
    activemovie1->hide();
    Picture1 = label("Picture1", QString(), font(), 2280, 3240, 4935, 2295);
    Picture1->hide();
    lblMediaNotAva = label("lblMediaNotAva", QStringLiteral("Media Not Available"), designFont(QStringLiteral("Arial"), 21.75, true),
                           2160, 3240, 4815, 1575);
    lblMediaNotAva->hide();
    lblMediaFile = label("lblMediaFile", QString(), designFont(sans, 12), 120, 2040, 8000, 375);
    lblMediaFile->hide();
    btnOpenMedia = button("btnOpenMedia", QStringLiteral("Open"), 120, 2500, 1335, 375);
    btnOpenMedia->hide();

    connect(OKButton, &QPushButton::clicked, this, &frmFeedBack::OKButton_Click);
    connect(btnShowFB, &QPushButton::clicked, this, &frmFeedBack::btnShowFB_Click);
    connect(btnFont, &QPushButton::clicked, this, &frmFeedBack::btnFont_Click);
    connect(btnOpenMedia, &QPushButton::clicked, this, &frmFeedBack::btnOpenMedia_Click);
    connect(ieControl, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { modURL_RTF::OpenAddress(url.toString()); });

    resize(tw(10410), tw(6750));
    setBand(0xFF0000, 1215);
    // Keys reach the window before the control that has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installEventFilter(this);
    if (HasSession() && CurrentTest().SecureTesting)
        MakeTopmost(this);
    modURL_RTF::HookLinkWindow(this);
    modURL_RTF::EnableLinkDetection(txtFeedback, this);
    ResetFont();
}

frmFeedBack::~frmFeedBack()
{
    modURL_RTF::UnhookLinkWindow(this);
}

void frmFeedBack::setBand(uint32_t color, int height)
{
    m_bandColor = color;
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 3px solid %1; background: transparent; }").arg(colorCss(color)));
    Shape1->resize(width(), tw(height));
}

void frmFeedBack::unload()
{
    m_unloaded = true;
    activemovie1->Stop();
    modURL_RTF::UnhookLinkWindow(this);
    done(QDialog::Accepted);
}

void frmFeedBack::ResetFont()
{
    const int16_t steps[6] = {-6, -2, 0, 2, 6, 0};
    std::copy(std::begin(steps), std::end(steps), m_fontSteps);
    m_fontIndex = 2;
}

void frmFeedBack::CycleFont()
{
    if (++m_fontIndex > 5)
        m_fontIndex = 0;
}

void frmFeedBack::ApplyFontBoost(platform::ui::RichTextBox* box, int16_t step)
{
    box->setUpdatesEnabled(false);
    QTextDocument* doc = box->document();
    QTextCursor c(doc);
    c.beginEditBlock();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            QTextCharFormat fmt;
            const double size = f.charFormat().fontPointSize() > 0 ? f.charFormat().fontPointSize() : box->font().pointSizeF();
            fmt.setFontPointSize(std::max(1.0, size + step));
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            c.mergeCharFormat(fmt);
        }
    }
    c.endEditBlock();
    QTextCursor none = box->textCursor();
    none.clearSelection();
    box->setTextCursor(none);
    box->setUpdatesEnabled(true);
}

void frmFeedBack::btnFont_Click()
{
    CycleFont();
    ApplyFontBoost(txtFeedback, m_fontSteps[m_fontIndex]);
}

QString frmFeedBack::questionType() const
{
    if (HasSession() && Session().tforms())
        if (frmQuestions* q = Forms().QuestionsForm())
            return q->QType->text();
    return question ? question->field(AttemptQuestion::questionType) : QString();
}

int frmFeedBack::ownerTwips(bool height) const
{
    QWidget* o = parentWidget();
    if (!o)
        return toTwips(height ? this->height() : width());
    return toTwips(height ? o->height() : o->width());
}

void frmFeedBack::setTwipsHeight(int twips)
{
    resize(width(), tw(std::max(0, twips)));
}

void frmFeedBack::setFeedbackButton(bool b)
{
    btnShowFB->setVisible(b);
}

bool frmFeedBack::loadData(float score, bool loadTestFB)
{
    m_summaryMode = loadTestFB;
    const VLTest& t = CurrentTest();
    if (t.ShowCorrectAnswer && !loadTestFB && questionType() != QStringLiteral("Essay")) {
        lblQRef->setVisible(!lblQRef->text().isEmpty());
        const QString type = questionType();
        if (type == QStringLiteral("Point and Click"))
            lblFeedbackInfo->setText(QStringLiteral("The correct areas are shown in the picture."));
        else if (type == QStringLiteral("Short Answer") || type == QStringLiteral("Numeric"))
            lblFeedbackInfo->setText(QStringLiteral("The correct answers are shown in the list below."));
        fitTextToWidth(lblFeedbackInfo);
        if (score == 1.0f) {
            lblFeedbackOK->show();
            lblFeedbackInfo->hide();
            setBand(0x00FF00, toTwips(Shape1->height()));
        } else if (score == 0.0f) {
            lblFeedbackNotOK->show();
            lblFeedbackInfo->show();
            setBand(0x0000FF, toTwips(Shape1->height()));
        } else {
            lblFeedbackSoSo->show();
            lblFeedbackInfo->show();
            setBand(0x00FFFF, toTwips(Shape1->height()));
        }
    }
    bool result = false;
    if (!t.FeedbackQuestion && !t.FeedbackTest) {
        btnShowFB->hide();
    } else if (loadTestFB) {
        loadOldFeedback(true);
        result = true;
    } else if (loadOldFeedback(false)) {
        btnShowFB->show();
        result = true;
    } else {
        btnShowFB->hide();
        setTwipsHeight(1230);
    }
    m_ignoreNextKey = true;
    return result;
}

bool frmFeedBack::loadOldFeedback(bool isTestFB)
{
    const VLTest& t = CurrentTest();
    CDAC_ADO& db = Session().vldb()->Database();
    const int32_t qNumber = question ? question->wholeNumber(AttemptQuestion::questionNumber) : 0;
    const int sec = Session().currSection;
    const int32_t sectionId = sec >= 1 && sec < int(CurrentSections().size()) ? CurrentSections()[sec].ID : 0;
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select q_feedback, fb_url, fb_media_id, fb_label from vl_questions where q_number = ")
                                            + QString::number(qNumber) + QStringLiteral(" and tst_id = ") + QString::number(t.ID)
                                            + QStringLiteral(" and section_id = ") + QString::number(sectionId),
                                        0, 1, 1);
    if (rs->Eof()) {
        rs->Close();
        unload();
        return false;
    }
    const QString feedback = textOf(rs->value(0));
    const QString url = textOf(rs->value(1));
    const int32_t mediaId = rs->value(2).isNull() ? 0 : rs->value(2).toInt();
    const QString heading = textOf(rs->value(3));
    rs->Close();

    lbl_label->setText(heading.isEmpty() ? QStringLiteral("Feedback:") : heading);
    fitTextToWidth(lbl_label);
    lblMediaNotAva->hide();
    if (t.FeedbackQuestion && (questionType() == QStringLiteral("Essay") || !t.ShowCorrectAnswer)) {
        lblFeedbackInfo->hide();
        btnShowFB->setText(QStringLiteral("Hide Feedback"));
        lbl_label->move(lbl_label->x(), tw(30));
    }
    bool result = true;
    const auto hideAll = [this] {
        for (QWidget* w : {static_cast<QWidget*>(ieControl), static_cast<QWidget*>(Picture1), static_cast<QWidget*>(activemovie1),
                           static_cast<QWidget*>(btnFont), static_cast<QWidget*>(txtFeedback)})
            w->hide();
    };
    if (!feedback.isEmpty()) {
        hideAll();
        btnFont->show();
        txtFeedback->show();
        txtFeedback->setTextRTF(feedback);
    } else if (!url.isEmpty()) {
        hideAll();
        // One link, opened by the desktop's browser; nothing is loaded here.
        const QString shown = url.toHtmlEscaped();
        ieControl->setHtml(QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(shown, shown));
        ieControl->show();
    } else if (mediaId > 0) {
        hideAll();
        loadMedia(mediaId);
    } else {
        hideAll();
        if (t.ShowCorrectAnswer) {
            lbl_label->hide();
        } else {
            lbl_label->setText(QStringLiteral("There is no feedback for this question"));
            fitTextToWidth(lbl_label);
        }
        txtFeedback->clear();
        txtFeedback->show();
        result = false;
    }

    const int ownerW = ownerTwips(false), ownerH = ownerTwips(true);
    if (isTestFB) {
        lbl_label->move(lbl_label->x(), tw(30));
        lblFeedbackInfo->hide();
        btnShowFB->hide();
        setTwipsHeight(ownerH - 450);
        OKButton->setText(QStringLiteral("Close Feedback"));
        OKButton->resize(tw(2000), OKButton->height());
        OKButton->move(tw(ownerW - 2000 - 150), OKButton->y());
        btnFont->move(OKButton->x(), btnFont->y());
        ieControl->resize(tw(ownerW - 75), ieControl->height());
        txtFeedback->resize(tw(ownerW - 75), txtFeedback->height());
        ieControl->move(0, tw(630));
        Shape1->resize(Shape1->width(), tw(615));
        ieControl->resize(ieControl->width(), std::max(0, height() - ieControl->y()));
        txtFeedback->move(0, tw(feedback.isEmpty() ? 630 : 2000));
        txtFeedback->resize(txtFeedback->width(), std::max(0, height() - txtFeedback->y()));
    } else {
        Shape1->resize(Shape1->width(), tw(1215));
        if (!t.ShowCorrectAnswer) {
            setTwipsHeight(ownerH - 450);
            ieControl->move(0, Shape1->y() + Shape1->height());
            ieControl->resize(ieControl->width(), std::max(0, height() - ieControl->y()));
            txtFeedback->resize(txtFeedback->width(), std::max(0, height() - txtFeedback->y()));
        }
        const int left = tw(ownerW - toTwips(btnShowFB->width()) - 150);
        btnShowFB->move(left, btnShowFB->y());
        OKButton->move(left, OKButton->y());
        btnFont->move(left, btnFont->y());
        ieControl->resize(tw(ownerW - 75), ieControl->height());
        txtFeedback->resize(tw(ownerW - 75), txtFeedback->height());
    }
    Picture1->move(Picture1->x(), txtFeedback->y() + tw(50));
    activemovie1->move(activemovie1->x(), txtFeedback->y() + tw(50));
    btnFont->move(btnFont->x(), txtFeedback->y() - btnFont->height() - tw(20));
    return result;
}

void frmFeedBack::loadMedia(int32_t id)
{
    if (isMinimized())
        return;
    VLDatabase& vldb = *Session().vldb();
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("select media_filename, media_type from media where media_id = ") + QString::number(id), 0, 1, 2);
    if (rs->Eof()) {
        rs->Close();
        return;
    }
    const QString name = textOf(rs->value(0));
    const int type = rs->value(1).toInt();
    rs->Close();
    const modCache::CacheSession cache = modCache::CacheSession::of(*Session().common());
    const QString file = modCache::GetMediaFile(vldb, cache, id, type);
    ieControl->hide();
    ieControl->clear();
    lblMediaNotAva->hide();
    if (file.trimmed().isEmpty() || !QFileInfo::exists(file)) {
        lblMediaNotAva->show();
        return;
    }
    switch (type) {
    case 1: {
        Picture1->setPixmap(QPixmap(file));
        Picture1->adjustSize();
        Picture1->move(tw(50), Picture1->y());
        Picture1->show();
        txtFeedback->clear();
        txtFeedback->show();
        break;
    }
    case 2:
    case 3:
        activemovie1->show();
        activemovie1->setFileName(file);
        txtFeedback->clear();
        txtFeedback->show();
        activemovie1->resize(activemovie1->width(), tw(4695));
        activemovie1->move(tw(50), activemovie1->y());
        break;
    case 5:
        // Never shown inside the window: its name, and in normal testing a button
        // that opens the cached copy with the desktop's viewer after asking.
        m_mediaCopy = modCache::GetMediaFileAs(vldb, cache, id, type, name);
        lblMediaFile->setText(QFileInfo(name).fileName());
        lblMediaFile->move(lblMediaFile->x(), txtFeedback->y());
        lblMediaFile->show();
        btnOpenMedia->move(btnOpenMedia->x(), txtFeedback->y() + tw(480));
        btnOpenMedia->setVisible(!CurrentTest().SecureTesting);
        break;
    default:
        break;
    }
}

void frmFeedBack::btnOpenMedia_Click()
{
    OpenMediaCopyAfterAsking(m_mediaCopy, lblMediaFile->text(), this);
}

void frmFeedBack::btnShowFB_Click()
{
    txtFeedback->resize(width(), txtFeedback->height());
    if (btnShowFB->text() != QStringLiteral("Show Feedback")) {
        setTwipsHeight(1230);
        btnShowFB->setText(QStringLiteral("Show Feedback"));
        return;
    }
    setTwipsHeight(ownerTwips(true) - 450);
    txtFeedback->resize(txtFeedback->width(), std::max(0, height() - txtFeedback->y()));
    ieControl->resize(ieControl->width(), std::max(0, height() - ieControl->y()));
    btnShowFB->setText(QStringLiteral("Hide Feedback"));
}

bool frmFeedBack::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease)
        m_lastKey = nullptr;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // One window sees the key once, whichever child it was sent to.
    auto* k = static_cast<QKeyEvent*>(event);
    // The same key passed on from a child to the window is seen once.
    if (k == m_lastKey && k->key() == m_lastKeyCode && k->modifiers() == m_lastKeyMods)
        return QDialog::eventFilter(watched, event);
    m_lastKey = k;
    m_lastKeyCode = k->key();
    m_lastKeyMods = k->modifiers();
    if (m_ignoreNextKey) {
        m_ignoreNextKey = false;
        return false;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        unload();
        return true;
    }
    if ((k->modifiers() & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier)) == Qt::AltModifier
        && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
        unload();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmFeedBack::keyPressEvent(QKeyEvent* event)
{
    // Enter is the window's own key (above), never the default button's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmFeedBack::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Shape1->resize(width(), Shape1->height());
    if (HasSession() && CurrentTest().SecureTesting)
        MakeTopmost(this);
}

void frmFeedBack::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (HasSession() && CurrentTest().SecureTesting)
        MakeTopmost(this);
}

} // namespace rizode
