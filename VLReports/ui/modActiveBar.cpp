/*
 * Builds the tools, bands and pictures of a command bar, and adjusts its grid popup to the
 * selected tree node. Data runs from the one row of designations through a flat table of tool
 * specs into the bar's tools, and from there into menus, toolbars and popups that refer to those
 * tools by name. The tool name is therefore the link between the catalogue, the band lists and the
 * popup rules, while picture numbers link the catalogue to the image list. Tools must exist before
 * bands are filled, and the bands before the popup is adjusted; initReportMenus keeps the first
 * part of that order.
 */
#include "VLReports/ui/modActiveBar.h"
#include "VLReports/modMain.h"
#include "VLReports/modReportKeys.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/ImageList.h"

#include <QPainter>
#include <QPainterPath>

using platform::ui::Band;
using platform::ui::CommandBar;
using platform::ui::Tool;

namespace vlreports {

// Reads the customer's own words for a class, a test taker and test takers, which toolCatalogue
// puts into captions. They are read when the menus are built, so a later change in the table does
// not reach captions already set.
Designations readBarDesignations()
{
    Designations d;
    // The column order of this select is what the indexes 0, 1 and 2 below rely on; reorder one
    // and the other must follow.
    RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
        QStringLiteral("select sclassname, stakername, stakersname from admin"), 0, 1, 1);
    // Only the first row counts. With no row the three words stay empty and the menus are still
    // built, with captions such as " Scores" and "Show All ".
    if (!rs->Eof()) {
        // A Null designation reads as empty.
        d.className = rs->value(0).toString();
        d.takerName = rs->value(1).toString();
        d.takersName = rs->value(2).toString();
    }
    // Reached with or without a row, after the texts have been taken out of the recordset.
    rs->Close();
    return d;
}

// Returns the specs in the order in which buildReportMenus adds the tools. The function touches
// neither the bar nor the database, so its result depends on the designations alone. With
// "Student" as taker name and "Students" as the plural, the captions become "Student Scores",
// "Student by Subject" and "Show All Students".
QList<ToolSpec> toolCatalogue(const Designations& d)
{
    enum { B = Tool::ddTTButton, DD = Tool::ddTTDropDown, CB = Tool::ddTTCombobox, ED = Tool::ddTTEdit, LB = Tool::ddTTLabel,
           SP = Tool::ddTTSeparator, FM = Tool::ddTTForm };
    QList<ToolSpec> t;
    // Appends one spec, which starts enabled and with a tooltip. An empty sub-band or shortcut, or
    // a picture or width of 0, means the property is absent, and buildReportMenus then skips its
    // setter.
    auto add = [&](int id, const char* name, const QString& caption, int kind, const char* category, const char* sub = "",
                   int picture = 0, const char* shortcut = "", int width = 0) {
        // The tooltip is the caption without its mnemonic marks: "Find &User" gives "Find User".
        QString tip = caption;
        tip.remove(u'&');
        t.append({id, QString::fromLatin1(name), caption, kind, QString::fromLatin1(category), QString::fromLatin1(sub), picture,
                  QString::fromLatin1(shortcut), width, tip, true, true});
    };
    // Works on the last spec appended, so it has to follow its own add directly; an add slipped in
    // between would lose its tooltip instead.
    auto noTip = [&] { t.last().hasTooltip = false; t.last().tooltip.clear(); };
    add(1000, "mnuFile", QStringLiteral("&File"), B, "Menus", "mnuFile");
    add(1010, "mniPrint", QStringLiteral("Print..."), B, "File", "", 1);
    add(1020, "mniPreview", QStringLiteral("Preview"), B, "File", "", 2, "Control+P");
    // Three specs share this name and differ only by id (1030, 1070, 1090), so a lookup by name
    // cannot tell them apart.
    add(1030, "mniSeparator", QString(), SP, "File"); noTip();
    add(1040, "mniExportGrid", QStringLiteral("Export Grid"), B, "File", "", 20);
    // The sub-band has to match a band name in buildReportBands. The caption is only the starting
    // one, as buildGridPopup sets it again on the popup's item for the selected report.
    add(1050, "mniExport", QStringLiteral("Export Report"), DD, "File", "mnuExport", 3);
    add(1060, "mniExportDetail", QStringLiteral("Export Detail"), DD, "File", "mnuExportDetail", 3);
    add(1070, "mniSeparator", QString(), SP, "File"); noTip();
    add(1080, "mniRepProp", QStringLiteral("Reports Properties"), B, "File");
    add(1090, "mniSeparator", QString(), SP, "File"); noTip();
    add(1100, "mniExit", QStringLiteral("Exit"), B, "File", "", 0, "Alt+F4");

    add(2000, "mnuEdit", QStringLiteral("&Edit"), B, "Edit", "mnuEdit");
    add(2010, "mniFindUser", QStringLiteral("Find &User"), B, "Edit", "", 17);
    add(2020, "mniFind", QStringLiteral("&Find in Table"), B, "Edit", "", 4, "Control+F");
    add(2030, "mniFindNext", QStringLiteral("Find &Next"), B, "Edit", "", 5, "F3");
    add(2040, "mniEditSelAll", QStringLiteral("Select &All"), B, "Edit", "", 0, "Control+A");
    add(2050, "mniEditText", QString(), ED, "Edit", "", 0, "", 1250); noTip();

    add(3000, "mnuReports", QStringLiteral("&Reports"), B, "Menus", "mnuReports");
    add(3010, "mniScores", d.className + QStringLiteral(" Scores"), B, "Reports", "", 6);
    add(3020, "mniTestScores", QStringLiteral("Test Scores"), B, "Reports", "", 6);
    add(3030, "mniUsers", d.takerName + QStringLiteral(" Scores"), B, "Reports", "", 6);
    add(3040, "mniUsersSubject", d.takerName + QStringLiteral(" by Subject"), B, "Reports", "", 6);
    add(3050, "mniStudiGuide", QStringLiteral("Study Guide"), B, "Reports", "", 6);
    add(3060, "mniQuestionReference", QStringLiteral("Question Reference"), B, "Reports", "", 6);
    // Names are keys, not display text. This spelling is repeated in the band lists, so a name has
    // to be changed in all places at once or the lookup there no longer finds the tool.
    add(3070, "mniSurvery", QStringLiteral("Survey"), B, "Reports", "", 6);

    add(4000, "mnuAnalysis", QStringLiteral("&Analysis"), B, "Menus", "mnuAnalysis");
    add(4010, "mniQuestion", QStringLiteral("Question"), B, "Analysis", "", 11);
    add(4020, "mniSubject", QStringLiteral("Subject"), B, "Analysis", "", 11);
    add(4030, "mniAnswer", QStringLiteral("Answer"), B, "Analysis", "", 11);
    add(4040, "mniPValue", QStringLiteral("P-Value"), B, "Analysis", "", 11);

    add(5000, "mnuMisc", QStringLiteral("&Misc"), B, "Menus", "mnuMisc");
    add(5010, "mniTestActivity", QStringLiteral("Test Activity"), B, "Misc", "", 12);
    add(5020, "mniUserActivity", QStringLiteral("User Activity"), B, "Misc", "", 12);
    add(5030, "mniTestKey", QStringLiteral("Test Key"), B, "Misc", "", 12);
    add(5040, "mniTestList", QStringLiteral("Test List"), B, "Misc", "", 12);
    add(5050, "mniTestResp", QStringLiteral("Test Response"), B, "Misc", "", 12);
    add(5060, "mniQuestionReferenceSearch", QStringLiteral("Q. Reference Search"), B, "Misc", "", 6);
    add(5070, "mniEnrollment", QStringLiteral("Enrollment"), B, "Misc", "", 12);
    add(5080, "mniFeedback", QStringLiteral("Question Feedback"), B, "Misc", "", 12);

    add(6000, "mnuHelp", QStringLiteral("&Help"), B, "Menus", "mnuHelp");
    add(6010, "mniHelpContents", QStringLiteral("&Contents..."), B, "Help");
    add(6020, "mniHelpTopic", QStringLiteral("&Help Topic..."), B, "Help", "", 19, "F1");

    // The tools of the date bar carry no tooltip, even those with a caption such as "Refresh". The
    // choices of this list are not part of its spec; fillDateCombo adds them once the tool is in
    // the bar.
    add(7000, "cboDate", QString(), CB, "Date", "", 0, "", 1150); noTip();
    add(7010, "lblFromDate", QStringLiteral("From"), LB, "Date"); noTip();
    add(7020, "objDateFrom", QString(), FM, "Date", "", 0, "", 1500); noTip();
    add(7030, "lblToDate", QStringLiteral("To"), LB, "Date"); noTip();
    add(7040, "objDateTo", QString(), FM, "Date", "", 0, "", 1500); noTip();
    add(7050, "mniRefresh", QStringLiteral("Refresh"), B, "Date", "", 21); noTip();
    add(7060, "mniMonthPrev", QStringLiteral("Previous Month"), B, "Date", "", 24); noTip();
    add(7070, "mniModeCal", QStringLiteral("Calendar View"), B, "Date", "", 23); noTip();
    add(7080, "mniMonthNext", QStringLiteral("Next Month"), B, "Date", "", 25); noTip();

    // Adds a settings button whose tooltip is the fixed word "Misc" in place of the one add
    // derives from the caption.
    auto setting = [&](int id, const char* name, const QString& caption, const char* category) {
        add(id, name, caption, B, category);
        t.last().tooltip = QStringLiteral("Misc");
    };
    // The settings fall into three categories here, but buildReportBands puts all of them into the
    // one popup band mnuSettings.
    setting(8000, "mniTestKey_T", QStringLiteral("Test Only"), "mnuSubTestKey");
    setting(8010, "mniTestKey_TK", QStringLiteral("Test Key"), "mnuSubTestKey");
    setting(8020, "mniTestKey_TK_T", QStringLiteral("Test Key and Test"), "mnuSubTestKey");
    setting(9000, "mniStudiGuideT", QStringLiteral("Test Only"), "mnuSubSG");
    setting(9010, "mniStudiGuideTK", QStringLiteral("Test Key"), "mnuSubSG");
    setting(9020, "mniStudiGuideSG", QStringLiteral("Study Guide Only"), "mnuSubSG");
    setting(9030, "mniStudiGuideSGTK", QStringLiteral("Study Guide with Test Key"), "mnuSubSG");
    setting(10000, "mniSettingsAllQ", QStringLiteral("Show All Questions"), "mnuSettings");
    setting(10010, "mniSettingsMissedQ", QStringLiteral("Only Show Missed Questions"), "mnuSettings");
    setting(10020, "mniSettingsQRefQref", QStringLiteral("Only Show Question Reference"), "mnuSettings");
    setting(10030, "mniSettingsQFeedback", QStringLiteral("Only Show Questions with Feedback"), "mnuSettings");
    setting(10040, "mniSettingsOtherClass", QStringLiteral("Show Scores From Other Shared Classes"), "mnuSettings");
    setting(10050, "mniSettingsSimpleTest", QStringLiteral("Use Simple Test Key Format"), "mnuSettings");
    setting(10060, "mniSettingsQREFGS", QStringLiteral("Group by Question Reference"), "mnuSettings");
    // Only the placeholder in capitals is replaced, once.
    setting(10070, "mniSettingsAllT", QStringLiteral("Show All %TAKERS%").replace(QStringLiteral("%TAKERS%"), d.takersName), "mnuSettings");
    setting(10080, "mniSettingsPercentAll", QStringLiteral("Show Percent of All Questions"), "mnuSettings");
    setting(10090, "mniSettingsShowAnswers", QStringLiteral("Show Answers"), "mnuSettings");

    // Each format yields two tools, one for the report and one, with a trailing D, for the detail.
    // For i = 3 these are mniExportxls with id 11030 and mniExportxlsD with id 12030. The order
    // here sets the ids only; the order in the menus comes from the lists in buildReportBands.
    const char* formats[][2] = {{"csv", "Comma separated Values *.csv"}, {"txt", "Text *.txt"}, {"pdf", "Adobe Document *.pdf"},
                                {"xls", "MS Excel *.xls"}, {"rtf", "Rich Text Format *.rtf"}, {"doc", "MS Word *.doc"}};
    // The pointer from constData lives only until the end of this statement, which is enough
    // because add copies the name into a QString.
    for (int i = 0; i < 6; ++i)
        add(11000 + 10 * i, QStringLiteral("mniExport%1").arg(QLatin1String(formats[i][0])).toLatin1().constData(),
            QString::fromLatin1(formats[i][1]), B, "mnuExport");
    for (int i = 0; i < 6; ++i)
        add(12000 + 10 * i, QStringLiteral("mniExport%1D").arg(QLatin1String(formats[i][0])).toLatin1().constData(),
            QString::fromLatin1(formats[i][1]), B, "mnuExportDetail");

    add(13000, "mniSummaryPreview", QStringLiteral("Preview Summary"), B, "PopUp_Menu"); noTip();
    add(13010, "mniDetailsPreview", QStringLiteral("Preview Details"), B, "PopUp_Menu"); noTip();
    add(13020, "mniSummaryPrint", QStringLiteral("Print Summary..."), B, "PopUp_Menu"); noTip();
    add(13030, "mniDetailsPrint", QStringLiteral("Print Details..."), B, "PopUp_Menu"); noTip();
    add(13040, "mniDetailsExpRTF", QStringLiteral("Export Report Rich Text Format *.rtf"), B, "PopUp_Menu");
    t.last().tooltip = QStringLiteral("Rich Text Format *.rtf");
    // The one tool that starts disabled. The enabled flag below is set on the last spec, so
    // nothing may be added between these two statements.
    add(13050, "mniSettings", QStringLiteral("Settings"), DD, "PopUp_Menu", "mnuSettings", 15); noTip();
    t.last().enabled = false;
    return t;
}

namespace {

// Paints one 16 by 16 picture on a transparent ground. The position counts from 1 and must lie in
// 1 to 25, because it indexes the table below without a check.
QPixmap drawPicture(int position)
{
    // Small pictures of the suite's own: a shape and a colour per picture.
    struct Look {
        QColor colour;
        int shape;   // 0 page, 1 folder, 2 person, 3 badge, 4 arrow left, 5 arrow right, 6 calendar, 7 glass
        QString letter;
    };
    // The place in this table is the picture number used in the catalogue and in fillReportImages,
    // so an entry inserted in the middle shifts all pictures after it. Picture 24, used by
    // mniMonthPrev, is looks[23], the left arrow; picture 15, used by mniSettings, is looks[14],
    // the badge with an S.
    static const Look looks[25] = {
        {QColor(90, 90, 90), 0, QStringLiteral("P")},    {QColor(70, 110, 170), 0, QStringLiteral("V")},
        {QColor(60, 140, 90), 0, QStringLiteral("E")},    {QColor(200, 160, 40), 7, QString()},
        {QColor(200, 120, 40), 7, QString()},            {QColor(40, 90, 160), 0, QStringLiteral("R")},
        {QColor(120, 60, 140), 3, QString()},            {QColor(230, 190, 90), 1, QString()},
        {QColor(210, 170, 70), 1, QString()},            {QColor(150, 150, 150), 3, QString()},
        {QColor(170, 60, 60), 0, QStringLiteral("A")},    {QColor(100, 120, 60), 0, QStringLiteral("M")},
        {QColor(60, 120, 180), 2, QString()},            {QColor(60, 150, 150), 3, QStringLiteral("C")},
        {QColor(120, 120, 120), 3, QStringLiteral("S")},  {QColor(150, 150, 150), 3, QString()},
        {QColor(50, 110, 190), 2, QStringLiteral("?")},   {QColor(160, 160, 160), 2, QString()},
        {QColor(60, 110, 200), 3, QStringLiteral("?")},   {QColor(40, 140, 70), 0, QStringLiteral("G")},
        {QColor(40, 150, 90), 3, QStringLiteral("R")},    {QColor(180, 90, 40), 0, QStringLiteral("T")},
        {QColor(180, 60, 60), 6, QString()},             {QColor(80, 80, 160), 4, QString()},
        {QColor(80, 80, 160), 5, QString()}};
    const Look& l = looks[position - 1];
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(l.colour.darker(160));
    p.setBrush(l.colour);
    switch (l.shape) {
    // The body is drawn first and the tab on top of its upper edge, both in the same colour.
    case 1:
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 6, 2));
        break;
    case 2:
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(2.5, 8.5, 11, 6), 3, 3);
        break;
    case 3: p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3); break;
    case 4: case 5: {
        QPainterPath path;
        const bool left = l.shape == 4;
        // The right arrow is the left one mirrored about x = 8: the tip moves from 3 to 13 and the
        // base from 12 to 4.
        path.moveTo(left ? 3 : 13, 8);
        path.lineTo(left ? 12 : 4, 2);
        path.lineTo(left ? 12 : 4, 14);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case 6:
        // The white sheet comes first and the coloured header strip over its top, so the brush has
        // to be set back to the picture's colour in between.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(l.colour);
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        break;
    case 7:
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        // The thicker pen is for the handle alone, so it is set only after the lens has been
        // drawn.
        p.setPen(QPen(l.colour.darker(140), 2.5));
        p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
        break;
    // Shape 0, the page, is drawn here, as would be a shape number that has no case of its own.
    default: p.drawRect(QRectF(2.5, 1.5, 11, 13)); break;
    }
    // The letter goes on after the shape, which would otherwise cover it. Its box runs from y = 3
    // to 15, so the letter is centred at 9, one pixel below the middle of the picture.
    if (!l.letter.isEmpty()) {
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 3, 16, 12), Qt::AlignCenter, l.letter);
    }
    return pm;
}

Tool* tool(CommandBar& bar, const char* name) { return bar.Tools().Item(QString::fromLatin1(name)); }

} // namespace

// Fills the list so that a picture's position equals the number the catalogue uses for it.
// initReportMenus takes the list as it is given and does not call this function, so filling it is
// up to the caller.
void fillReportImages(platform::ui::ImageList& images)
{
    // Only some pictures have a key. The others, such as 1 to 5 and 23 to 25, get an empty one
    // from keys.value and are meant to be reached by number.
    static const QHash<int, QString> keys = {
        {6, QStringLiteral("_REPORTS")},   {7, QStringLiteral("_ROOT")},    {8, QStringLiteral("_FOLDER_OPEN")},
        {9, QStringLiteral("_FOLDER_CLOSED")}, {11, QStringLiteral("_ANALYSIS")}, {12, QStringLiteral("_MISC")},
        {13, QStringLiteral("_TAKERS")},   {14, QStringLiteral("_CLASS")},  {15, QStringLiteral("_SETTINGS")},
        {17, QStringLiteral("_FINDUSER")}, {18, QStringLiteral("_DIS_USER")}, {19, QStringLiteral("_HELP")},
        {20, QStringLiteral("_EXPORT_GRID")}, {21, QStringLiteral("_REFRESH")}, {22, QStringLiteral("_TEST")}};
    // Emptied first so that a repeated call numbers the pictures from 1 again instead of adding a
    // second set behind the first.
    images.Clear();
    images.setImageWidth(16);
    images.setImageHeight(16);
    for (int i = 1; i <= 25; ++i)
        images.Add(keys.value(i), drawPicture(i));
}

// Turns each spec into a tool of the bar. Properties a spec leaves empty or at 0 are not set, so
// the tool keeps what Tools().Add gave it.
void buildReportMenus(CommandBar& bar, platform::ui::ImageList& images)
{
    const QList<ToolSpec> specs = toolCatalogue(readBarDesignations());
    for (const ToolSpec& s : specs) {
        Tool* t = bar.Tools().Add(s.id, s.name);
        if (!s.shortcut.isEmpty())
            t->setShortCut(s.shortcut);
        t->setCaption(s.caption);
        t->setCategory(s.category);
        t->setControlType(s.kind);
        // The band of this name has not been added yet when the menus are first built;
        // buildReportBands adds it afterwards.
        if (!s.subBand.isEmpty())
            t->setSubBand(s.subBand);
        // Picture numbers start at 1, which leaves 0 free to mean no picture.
        if (s.picture > 0)
            t->setPictureFromList(0, images, s.picture);
        if (s.hasTooltip)
            t->setToolTipText(s.tooltip);
        if (s.width > 0)
            t->setWidth(s.width);
        if (s.kind == Tool::ddTTEdit)
            t->setText(QString());
        if (!s.enabled)
            t->setEnabled(false);
        // Must come after the Add above, because fillDateCombo looks the tool up in the bar by its
        // name.
        if (s.name == QLatin1String("cboDate"))
            fillDateCombo(bar);
    }
}

// Clears before adding, so it can be called again without doubling the entries; a repeated call
// also puts the choice back to the default.
void fillDateCombo(CommandBar& bar)
{
    Tool* combo = tool(bar, "cboDate");
    combo->CBClear();
    for (const char* item : {"Today", "This Week", "Last Week", "This Month", "Last Month", "This Year", "All", "Other"})
        combo->CBAddItem(QString::fromLatin1(item));
    // The default is the last entry but one. With eight entries that is index 8 - 2 = 6, which
    // counted from zero is "All". An entry appended at the end would move the default to "Other".
    combo->setCBListIndex(combo->CBListCount() - 2);
}

// Creates the bands and puts the bar's existing tools into them, so buildReportMenus must have run
// before. Nothing is cleared here, so the function counts on a bar that does not have these bands
// yet.
void buildReportBands(CommandBar& bar)
{
    // Inserts each tool at the band's current end, so the order of the names is the order in the
    // menu or toolbar.
    auto place = [&](Band* band, const QStringList& names) {
        for (const QString& n : names)
            band->Tools().Insert(band->Tools().Count(), bar.Tools().Item(n));
    };
    // Splits at every single space and keeps empty parts, so a doubled or trailing space would
    // produce an empty tool name.
    auto list = [](const char* names) { return QString::fromLatin1(names).split(u' '); };
    // The first text is the band name that the tools' sub-bands refer to: mniExport opens
    // mnuExport, for example. Where a list is spread over several literals, the space at the end
    // of a literal is needed; without it mniStudiGuideSGTK and mniSettingsAllQ would run together
    // into one unknown name.
    const QList<std::pair<const char*, const char*>> popups = {
        {"mnuFile", "mniPrint mniPreview mniSeparator mniRepProp mniSeparator mniExit"},
        {"mnuEdit", "mniFindUser mniFind mniFindNext mniEditSelAll"},
        {"mnuReports", "mniScores mniTestScores mniUsers mniUsersSubject mniStudiGuide mniQuestionReference mniSurvery"},
        {"mnuAnalysis", "mniQuestion mniSubject mniAnswer mniPValue"},
        {"mnuMisc", "mniTestActivity mniUserActivity mniTestKey mniTestList mniTestResp mniQuestionReferenceSearch mniEnrollment mniFeedback"},
        {"mnuHelp", "mniHelpTopic mniHelpContents"},
        {"mnuSettings", "mniTestKey_T mniTestKey_TK mniTestKey_TK_T mniStudiGuideT mniStudiGuideTK mniStudiGuideSG mniStudiGuideSGTK "
                        "mniSettingsAllQ mniSettingsMissedQ mniSettingsQRefQref mniSettingsQFeedback mniSettingsOtherClass "
                        "mniSettingsSimpleTest mniSettingsQREFGS mniSettingsAllT mniSettingsPercentAll mniSettingsShowAnswers"},
        {"mnuExport", "mniExportcsv mniExporttxt mniExportrtf mniExportxls mniExportpdf mniExportdoc"},
        {"mnuExportDetail", "mniExportcsvD mniExporttxtD mniExportrtfD mniExportxlsD mniExportpdfD mniExportdocD"}};
    for (const auto& [name, tools] : popups) {
        Band* band = bar.Bands().Add(QString::fromLatin1(name));
        band->setType(Band::ddBTPopup);
        place(band, list(tools));
    }
    Band* menu = bar.Bands().Add(QStringLiteral("mnbVlReports"));
    const QStringList titles = list("mnuFile mnuEdit mnuReports mnuAnalysis mnuMisc mnuHelp");
    // A menu title and the popup it opens share one name in two collections: the tool mnuFile
    // opens the band mnuFile. The catalogue gives these six tools the same sub-bands, so the two
    // places have to agree.
    for (const QString& t : titles)
        bar.Tools().Item(t)->setSubBand(t);
    menu->setCaption(QStringLiteral("VL Reports Menu"));
    menu->setType(Band::ddBTMenuBar);
    menu->setVisible(true);
    place(menu, titles);
    Band* functions = bar.Bands().Add(QStringLiteral("tbrFunctions"));
    functions->setCaption(QStringLiteral("Functions"));
    functions->setType(Band::ddBTNormal);
    functions->setAppearance(QStringLiteral("DockLine"), 0);
    place(functions, list("mniPrint mniPreview mniSeparator mniExportGrid mniExport mniSettings mniSeparator mniFindUser mniFind mniFindNext mniEditText"));
    Band* date = bar.Bands().Add(QStringLiteral("tbrDate"));
    date->setCaption(QStringLiteral("Date "));
    date->setType(Band::ddBTNormal);
    date->setAppearance(QStringLiteral("DockLine"), 0);
    place(date, list("cboDate mniSeparator lblFromDate objDateFrom lblToDate objDateTo mniRefresh mniMonthPrev mniModeCal mniMonthNext"));
    // This band holds the items for all kinds of report together. buildGridPopup later hides those
    // that do not suit the selected node, so an item added here shows for all reports unless it is
    // handled there too.
    Band* popup = bar.Bands().Add(QStringLiteral("mnuPopUp"));
    popup->setCaption(QString());
    popup->setType(Band::ddBTPopup);
    place(popup, list("mniSummaryPreview mniDetailsPreview mniSeparator mniSummaryPrint mniDetailsPrint mniSeparator mniExportGrid mniExport "
                      "mniDetailsExpRTF mniExportDetail mniSeparator mniSettings mniEditSelAll"));
}

// The order is fixed: the bands look their tools up by name, so the tools come first, and the
// layout is recalculated once everything is in place.
void initReportMenus(CommandBar& bar, platform::ui::ImageList& images)
{
    buildReportMenus(bar, images);
    buildReportBands(bar);
    bar.RecalcLayout();
}

// Fits the grid's popup to the report that the node key belongs to. The band is kept between calls
// and so carries the state of the previous node, which is why each branch sets visibility for the
// hidden items as well as the shown ones. mniExportGrid, mniSettings and mniEditSelAll are not
// touched here.
void buildGridPopup(CommandBar& bar, const QString& nodeKey)
{
    // The report name is the part of the key before the first underscore; a key without an
    // underscore is taken whole.
    QString r = nodeKey.section(u'_', 0, 0);
    const QStringList ids = getStrID(nodeKey, r);
    // An mniUsers key with two ids, the first not empty, is renamed to a report that no branch
    // below names. It therefore falls through to the last one and gets a single Preview, Print and
    // Export Report instead of the summary and detail pairs.
    if (r == QLatin1String("mniUsers") && ids.size() == 2 && !ids.at(0).isEmpty())
        r = QStringLiteral("mniUsersGroup");
    Band* popup = bar.Bands().Item(QStringLiteral("mnuPopUp"));
    // Looks in the popup's own tools and not in the bar's. The band holds mniSeparator three
    // times, and this lookup by name yields just one of them.
    auto item = [&](const char* name) { return popup->Tools().Item(QString::fromLatin1(name)); };
    Tool* summaryPreview = item("mniSummaryPreview");
    Tool* detailsPreview = item("mniDetailsPreview");
    Tool* summaryPrint = item("mniSummaryPrint");
    Tool* detailsPrint = item("mniDetailsPrint");
    Tool* exportDetail = item("mniExportDetail");
    Tool* exportReport = item("mniExport");
    Tool* rtfExport = item("mniDetailsExpRTF");
    Tool* separator = item("mniSeparator");
    // Puts the preview, print and detail items back to a hidden start with their summary captions.
    // The report export gets only its caption here, and the RTF export and the separator are left
    // alone, so for these three visibility rests on the branches below.
    summaryPreview->setVisible(false);
    summaryPreview->setCaption(QStringLiteral("Preview Summary"));
    detailsPreview->setVisible(false);
    summaryPrint->setVisible(false);
    summaryPrint->setCaption(QStringLiteral("Print Summary..."));
    detailsPrint->setVisible(false);
    exportDetail->setVisible(false);
    exportReport->setCaption(QStringLiteral("Export Summary"));

    // Without a caption the text stays as it is. The two details items are never given one here,
    // so they keep their captions from the catalogue.
    auto set = [](Tool* t, bool shown, const char* caption = nullptr) {
        t->setVisible(shown);
        if (caption)
            t->setCaption(QString::fromLatin1(caption));
    };
    // Reports with both a summary and a detail form show the pairs and name them apart. Where
    // there is one form, the summary items serve for it under the plain captions "Preview" and
    // "Print...". For a key starting with "mniTestKey_" that leaves those two and the RTF export,
    // with both other exports hidden. A report that no branch names gets the last one.
    if (r == QLatin1String("mniUsers") || r == QLatin1String("mniTestScores")) {
        set(summaryPreview, true, "Preview Summary");
        set(detailsPreview, true);
        set(summaryPrint, true, "Print Summary...");
        set(detailsPrint, true);
        set(exportReport, true, "Export Summary");
        set(exportDetail, true);
        set(rtfExport, false);
        set(separator, true);
    } else if (r == QLatin1String("mniStudiGuide") || r == QLatin1String("mniTestKey")) {
        set(summaryPreview, true, "Preview");
        set(detailsPreview, false);
        set(summaryPrint, true, "Print...");
        set(detailsPrint, false);
        set(exportReport, false);
        set(exportDetail, false);
        set(rtfExport, true);
        set(separator, false);
    } else if (r == QLatin1String("mniFeedback")) {
        // The separator between the preview and print items stays as it was.
        set(summaryPreview, false);
        set(detailsPreview, true);
        set(summaryPrint, false);
        set(detailsPrint, true);
        set(exportReport, false);
        set(exportDetail, false);
        set(rtfExport, false);
    } else {
        set(summaryPreview, true, "Preview");
        set(detailsPreview, false);
        set(summaryPrint, true, "Print...");
        set(detailsPrint, false);
        set(exportReport, true, "Export Report");
        set(exportDetail, false);
        set(rtfExport, false);
        set(separator, false);
    }
}

} // namespace vlreports
