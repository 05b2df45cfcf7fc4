/*
 * Adds questions to the current section's grid, either from an XML file or through a callback that
 * writes the rows itself. The XML way reads the file into a small element tree and then fills one
 * row for each question of a known type, converting its HTML texts to rich text in the model's
 * rtbTemp box and finding or making its subject in the database. Each way counts the rows first,
 * holds suppressGridEvents at 1 while rows are written, and ends in finishImport, which works out
 * the added rows and brings marks, totals and tools up to date.
 */
#include "MainMenu/EditorImports.h"

#include "MainMenu/EditorState.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/clsHTML2RTF.h"
#include "platform/GridModel.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace EditorImports {
namespace {

constexpr uint32_t kImportedBlue = 0xFF0000;   // 0x00BBGGRR

// One element of the file as far as the import reads it: attributes in document
// order and the text of its first child node.
struct XElement {
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString firstText;
    bool hasFirstText = false;
    QList<XElement> children;

    const XElement* child(const QString& n) const
    {
        for (const XElement& c : children)
            if (c.name == n)
                return &c;
        return nullptr;
    }
    // An absent attribute and one with an empty value both return empty text; found tells them
    // apart, which the feedback label relies on.
    QString attribute(const QString& n, bool* found = nullptr) const
    {
        for (const auto& [k, v] : attributes)
            if (k.compare(n, Qt::CaseInsensitive) == 0) {
                if (found)
                    *found = true;
                return v;
            }
        if (found)
            *found = false;
        return QString();
    }
};

// Reads the document; no document type declaration is processed, so a file that
// declares entities is not read, and a reference to any but the predefined ones fails.
bool readDocument(const QString& fileName, XElement& root)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&f);
    QList<XElement*> open;
    bool seenRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        switch (t) {
        case QXmlStreamReader::DTD:
            if (!xml.entityDeclarations().isEmpty())
                return false;
            break;
        case QXmlStreamReader::StartElement: {
            XElement e;
            e.name = xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes())
                e.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            if (open.isEmpty()) {
                if (seenRoot)
                    return false;
                seenRoot = true;
                root = e;
                open.append(&root);
            } else {
                XElement* parent = open.last();
                parent->children.append(e);
                // Appending may move the earlier siblings in memory, but these are closed and off
                // the stack, so no pointer to them is left.
                open.append(&parent->children.last());
            }
            break;
        }
        case QXmlStreamReader::EndElement: open.removeLast(); break;
        case QXmlStreamReader::Characters: {
            if (open.isEmpty())
                break;
            // Text can arrive in several pieces, so they are joined until a child element starts:
            // ab, a child, then cd gives ab.
            XElement* e = open.last();
            // The first child node: text or CDATA before any child element.
            if (e->children.isEmpty())
                e->firstText += xml.text().toString(), e->hasFirstText = true;
            break;
        }
        case QXmlStreamReader::EntityReference: return false;
        default: break;
        }
    }
    // A malformed or cut-off file ends the loop through hasError with root partly filled, so root
    // counts only when this returns true.
    return !xml.hasError() && seenRoot;
}

QList<const XElement*> select(const XElement& root, const QStringList& path)
{
    // Goes down one level per step in document order. A step without a match leaves the list
    // empty, and the pointers last only as long as root.
    QList<const XElement*> level {&root};
    for (const QString& step : path) {
        QList<const XElement*> next;
        for (const XElement* e : level)
            for (const XElement& c : e->children)
                if (c.name == step)
                    next << &c;
        level = next;
    }
    return level;
}

QString quoteless(const QString& s)
{
    QString t = s;
    return t.remove(u'\'');
}

// A section without questions keeps a blank row 1, so an empty number cell there means 0 and not
// Rows() - 1.
int32_t countQuestionRows(platform::GridModel& g) { return g.TextMatrix(1, 0).isEmpty() ? 0 : g.Rows() - 1; }

// The finish of every import: only when rows were added.
void finishImport(VTSVL_VLModel& model, int32_t before, const QString& message)
{
    platform::GridModel& g = *model.sectionGrid(-1);
    if (g.TextMatrix(1, 0).isEmpty())
        return;
    // With 4 questions before and Rows() at 8 now, 3 were added and the new rows begin at 5, which
    // is before + 1.
    const int32_t added = g.Rows() - 1 - before;
    if (added <= 0)
        return;
    EditorSeams& seams = model.seams();
    model.setSave(true);
    model.recolourRows(g, before + 1);
    model.refreshAnswerMarks(model.gridIndexOfSection(-1), before + 1);
    model.structureChanged = 1;
    EditorPositionRecord& pos = EditorPosition();
    if (pos.questionsInSection > 0) {
        if (pos.currentQuestion == 0)
            pos.currentQuestion = 1;
        model.questionBoxEnabled = true;
        seams.setToolEnabled(QStringLiteral("previous"), true);
        seams.setToolEnabled(QStringLiteral("next"), true);
        model.computeTestTotal();
        model.goQ();
        g.setTextMatrix(pos.currentQuestion, 0, u'>' + QString::number(pos.currentQuestion));
    }
    for (const char* t : {"editSubject", "editFeedback", "editNotes"})
        seams.setToolEnabled(QString::fromLatin1(t), true);
    seams.layoutBars();
    platform::MsgBox(message.arg(added), vb::vbInformation);
}

// The editor's open dialog; the empty text when cancelled.
QString askFile(const QString& title, const QString& filter, const QStringList& qtFilters, QObject* owner, int* filterIndex)
{
    platform::PromptRequest r;
    r.kind = platform::PromptRequest::OpenFile;
    r.title = title;
    r.text = title;
    r.owner = owner;
    r.options[platform::PromptOption::Filter] = filter;
    r.options[QStringLiteral("qtFilters")] = qtFilters;
    r.options[platform::PromptOption::FilterIndex] = 1;
    r.options[platform::PromptOption::FileName] = QString();
    const platform::PromptReply reply = platform::Prompts().ask(r);
    if (!reply.accepted || reply.files.isEmpty())
        return QString();
    if (filterIndex)
        *filterIndex = reply.index < 1 ? 1 : reply.index;
    return reply.files.first();
}

// The subject of a path "A/B/C", made where missing; the last one's id and stored name.
QPair<int32_t, QString> subjectOfPath(VLDatabase& vldb, const QString& path)
{
    CDAC_ADO& db = vldb.Database();
    // 0 is the parent of the top level. For A/B the first round finds or adds A under 0, the
    // second B under A's id.
    int32_t parent = 0;
    QString name;
    for (const QString& part : path.split(u'/')) {
        auto rs = db.RunSQLReturnRS(QStringLiteral("select topic_id, topic_name from topics where parent_topic = %1 and topic_name = '%2'")
                                        .arg(parent)
                                        .arg(db.EscapeSQL(part)),
                                    0, 1, 1);
        if (!rs->Eof()) {
            parent = rs->value(0).toInt();
            name = rs->value(1).toString();
            rs->Close();
            continue;
        }
        rs->Close();
        auto add = db.RunSQLReturnRS(QStringLiteral("select * from topics where 1 = 0"), 1, 3, 1);
        add->AddNew();
        db.SetNextInsertID(*add, QStringLiteral("topics"), QStringLiteral("topic_id"));
        add->Fields(QStringLiteral("topic_name")) = part.left(255);
        add->Fields(QStringLiteral("parent_topic")) = parent;
        add->Update();
        // Read back while the recordset is open: the new id is the parent the next part is looked
        // up under.
        parent = db.RetrieveLastInsertID(*add, QStringLiteral("topics"), QStringLiteral("topic_id"));
        add->Close();
        name = part.left(255);
    }
    return {parent, name};
}

} // namespace

QString replaceXmlPaths(const QHash<QString, QString>& paths, const QString& html)
{
    if (paths.isEmpty())
        return html;
    // Matches a path tag in any letter case, but only with name as its one attribute, one space
    // before it and double quotes.
    static const QRegularExpression open(QStringLiteral("<path name=\"([^\"]*)\">"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(QStringLiteral("</path>"), QRegularExpression::CaseInsensitiveOption);
    // Each path's value goes in once; the values themselves are not searched again.
    QString out;
    int at = 0;
    for (auto it = open.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // importXmlFile stores its keys in lower case, so the name is lowered too. With logo
        // standing for pics/, a path tag named Logo around a.gif gives pics/a.gif.
        const auto found = paths.constFind(m.captured(1).toLower());
        out += html.mid(at, m.capturedStart() - at);
        out += found != paths.constEnd() ? found.value() : m.captured(0);
        at = int(m.capturedEnd());
    }
    out += html.mid(at);
    return out.remove(close);
}

void importXmlQuestions(VTSVL_VLModel& model, QObject* owner)
{
    const QString file = askFile(QStringLiteral("Import File Name"), QStringLiteral("XML Document (*.xml)|*.xml"),
                                 {QStringLiteral("XML Document (*.xml)")}, owner, nullptr);
    if (file.isEmpty())
        return;
    importXmlFile(model, file);
}

void importXmlFile(VTSVL_VLModel& model, const QString& fileName)
{
    XElement doc;
    // The root must be named vl in lower case. A refused file returns before the grid or any count
    // is touched.
    if (!readDocument(fileName, doc) || doc.name != QLatin1String("vl")) {
        platform::MsgBox(QStringLiteral("Unable to load XML file"), vb::vbCritical);
        return;
    }
    platform::Hourglass busy;
    platform::GridModel& g = *model.sectionGrid(-1);
    const int32_t before = countQuestionRows(g);
    model.suppressGridEvents = 1;
    EditorPositionRecord& pos = EditorPosition();
    CDAC_ADO& db = model.vldb().Database();
    const QString no = quoteless(db.EscapeBoolDB(false));
    try {
        int16_t most = model.getMostAnswerVal();
        QHash<QString, QString> paths;
        for (const XElement* p : select(doc, {QStringLiteral("paths"), QStringLiteral("path")})) {
            // The first attribute is the key whatever its name, in lower case, so Logo and logo
            // count as the same path.
            const QString key = p->attributes.isEmpty() ? QString() : p->attributes.first().second.toLower();
            if (paths.contains(key))
                vb::Raise(vb::AppError(2), QStringLiteral("importXmlQuestions"),
                          QStringLiteral("The path \"%1\" is named twice in the file.").arg(p->attributes.first().second));
            paths.insert(key, p->firstText);
        }
        clsHTML2RTF converter;
        rtf::RichTextModel& box = model.rtbTemp;
        // Leaves its result in rtbTemp, which the next call empties, so the caller copies Text()
        // and TextRTF() at once.
        auto convert = [&](const QString& html) {
            box.setText(QString());
            box.setTextRTF(converter.HTMLtoRTF(replaceXmlPaths(paths, html)));
        };
        // The grid gets the spelling of this list, whatever the case in the file; a question of
        // another type is skipped before it has a row or a count.
        static const QStringList types {QStringLiteral("CheckBoxes"), QStringLiteral("Multiple Choice"), QStringLiteral("True / False")};
        const VLTest& test = CurrentTest();
        for (const XElement* q : select(doc, {QStringLiteral("questions"), QStringLiteral("question")})) {
            QString type;
            for (const QString& t : types)
                if (t.compare(q->attribute(QStringLiteral("type")), Qt::CaseInsensitive) == 0)
                    type = t;
            if (type.isEmpty())
                continue;
            // The first question of an empty section goes into the blank row 1; from then on a row
            // is added for each.
            if (countQuestionRows(g) > 0)
                g.AddItem(QString());
            const int r = g.Rows() - 1;
            ++pos.questionsInSection;
            ++pos.questionsInAll;
            // countQuestionRows looks at this cell in row 1, so without the number there the next
            // question would be written over the first.
            g.setTextMatrix(r, 0, QString::number(r));
            g.setRow(r);
            g.setCellForeColor(r, g.Col(), kImportedBlue);
            // Points of 2.5 become 2 and 3.5 become 4; an absent or unreadable number gives 0.
            bool numeric = false;
            const double points = q->attribute(QStringLiteral("points")).trimmed().toDouble(&numeric);
            g.setTextMatrix(r, 1, type);
            // Halves go to the even number.
            g.setTextMatrix(r, 3, QString::number(numeric ? int(std::nearbyint(points)) : 0));
            // A question without text skips convert, and the box would still hold the last text
            // converted before it.
            box.setText(QString());
            const XElement* text = q->child(QStringLiteral("text"));
            if (text && !text->firstText.isEmpty())
                convert(text->firstText);
            g.setTextMatrix(r, 2, box.Text());
            g.setTextMatrix(r, 26, box.TextRTF());
            // All ten answer slots are blanked, here the plain and below the rich text, because
            // the loop after them writes only slots with text.
            for (int c = 5; c <= 14; ++c)
                g.setTextMatrix(r, c, QString());
            for (int c = 29; c <= 38; ++c)
                g.setTextMatrix(r, c, QString());
            int highest = 0;
            const XElement* answers = q->child(QStringLiteral("answers"));
            // Counts the answer elements, those without text too, but no other elements; the
            // eleventh ends the loop, as there are ten slots.
            int m = 0;
            if (answers)
                for (const XElement& a : answers->children) {
                    if (a.name != QLatin1String("answer"))
                        continue;
                    if (++m > 10)
                        break;
                    const XElement* at = a.child(QStringLiteral("text"));
                    // With text in the first and third answer only, columns 5 and 7 are filled, 6
                    // stays blank and highest is 3.
                    if (!at || at->firstText.isEmpty())
                        continue;
                    convert(at->firstText);
                    g.setTextMatrix(r, 4 + m, box.Text());
                    g.setTextMatrix(r, 28 + m, box.TextRTF());
                    highest = m;   // answers keep their slots: the count is the last slot with text
                }
            g.setTextMatrix(r, 15, q->attribute(QStringLiteral("correctans")));
            const bool random = q->attribute(QStringLiteral("randomanswers")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            g.setTextMatrix(r, 18, quoteless(db.EscapeBoolDB(random)));
            g.setTextMatrix(r, 19, no);
            g.setTextMatrix(r, 20, QStringLiteral("0"));
            g.setTextMatrix(r, 23, q->attribute(QStringLiteral("questionreference")));
            g.setTextMatrix(r, 24, QStringLiteral("0"));
            // Must come before the feedback below, which fills column 54 again when it has a
            // label.
            for (int c : {39, 54, 56, 57})
                g.setTextMatrix(r, c, QString());
            g.setTextMatrix(r, 55, QStringLiteral("0"));
            if (const XElement* fb = q->child(QStringLiteral("feedback"))) {
                if (!fb->firstText.isEmpty()) {
                    convert(fb->firstText);
                    g.setTextMatrix(r, 40, box.TextRTF());
                }
                bool hasLabel = false;
                const QString label = fb->attribute(QStringLiteral("label"), &hasLabel);
                if (hasLabel)
                    g.setTextMatrix(r, 54, label);
            }
            g.setTextMatrix(r, 58, QString());
            // For this test type the test itself is the subject, by name in column 4 and id in
            // column 25, and the file's subject is not read.
            if (test.TestType == 3) {
                g.setTextMatrix(r, 4, test.Name);
                g.setTextMatrix(r, 25, QString::number(test.ID));
            } else {
                const QString subject = q->attribute(QStringLiteral("subject"));
                if (subject.isEmpty()) {
                    g.setTextMatrix(r, 25, QStringLiteral("0"));
                } else {
                    // Looks up or adds the topics in the database at once, although the question
                    // is so far only in the grid.
                    const auto [id, name] = subjectOfPath(model.vldb(), subject);
                    g.setTextMatrix(r, 4, name);
                    g.setTextMatrix(r, 25, QString::number(id));
                }
            }
            g.setTextMatrix(r, 41, no);
            for (int c = 42; c <= 52; ++c)
                g.setTextMatrix(r, c, QStringLiteral("0"));
            g.setTextMatrix(r, 53, no);
            if (highest > most) {
                most = int16_t(highest);
                model.setMostAnswerVal(most);
            }
            g.setTextMatrix(r, 16, QString::number(highest));
        }
    } catch (const vb::VLError& e) {
        // Rows added up to the error stay, the unfinished one included, and finishImport still
        // handles them.
        platform::MsgBox(QStringLiteral("The import stopped because of an error.") + QStringLiteral("\n\n") + e.Description(), vb::vbCritical);
    }
    // Cleared before finishImport, so that its marks, totals and goQ() run with the flag down.
    model.suppressGridEvents = 0;
    finishImport(model, before, QStringLiteral("Total questions imported: %1"));
}

void importCustomQuestions(VTSVL_VLModel& model, const CustomImportTarget& target, QObject* owner)
{
    if (!target)
        return;
    // 1 is delimited text, 2 and 3 the two Excel kinds. These share the extension xls, so the
    // target needs the index to tell them apart.
    int filter = 1;
    const QString file = askFile(QStringLiteral("Import File Name"),
                                 QStringLiteral("Comma Delimited (*.txt;*.csv)|*.txt;*.csv|Excel 5.0 (*.xls)|*.xls|Excel 8.0 (*.xls)|*.xls"),
                                 {QStringLiteral("Comma Delimited (*.txt *.csv)"), QStringLiteral("Excel 5.0 (*.xls)"),
                                  QStringLiteral("Excel 8.0 (*.xls)")},
                                 owner, &filter);
    if (file.isEmpty())
        return;
    platform::GridModel& g = *model.sectionGrid(-1);
    const int32_t before = countQuestionRows(g);
    model.suppressGridEvents = 1;
    // The target writes the rows itself and must number row 1, since the counts after it take a
    // blank number there as an empty section.
    target(QFileInfo(file).fileName(), file, filter, g);
    model.suppressGridEvents = 0;
    // Needed only to choose between question and questions; finishImport counts again for %1 and
    // shows nothing when no row was added.
    const int32_t added = countQuestionRows(g) - before;
    finishImport(model, before, QStringLiteral("Imported %1") + (added == 1 ? QStringLiteral(" question.") : QStringLiteral(" questions.")));
}

void importRtfQuestions(VTSVL_VLModel& model, const RtfImportTarget& target)
{
    if (!target)
        return;
    platform::GridModel& g = *model.sectionGrid(-1);
    const int32_t before = countQuestionRows(g);
    model.suppressGridEvents = 1;
    // This target gets just the grid, with no file name, and is bound by the same numbering of row
    // 1.
    target(g);
    model.suppressGridEvents = 0;
    finishImport(model, before, QStringLiteral("Total questions imported: %1"));
}

} // namespace EditorImports
