/*
 * Turns an XML report template into a ReportDefinition and checks it on the way. ReadTemplateFile
 * loads the bytes for ReadTemplate, which scans them once for forbidden constructs, parses them
 * into a DOM tree and lets readReport walk the root's children. readReport calls itself for
 * subreport definitions, with a flag that forbids what a subreport may not hold. The small helpers
 * convert one attribute each and report a wrong value through bad, which raises, so a caller never
 * receives a half-read definition.
 */
#include "platform/report/ReportTemplate.h"
#include "platform/report/ReportError.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace platform::report {

namespace {

// Must not return: flag and choice have no return after calling it, and the cases in
// refuseDeclarations would fall into one another.
[[noreturn]] void bad(const QString& what)
{
    RaiseReport(ErrTemplate, QStringLiteral("The report template cannot be read: %1").arg(what));
}

// Nothing in a template may make the reader fetch or expand anything: no
// document type declaration (so no entity can be declared) and no entity
// reference beyond XML's own five.
void refuseDeclarations(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            bad(QStringLiteral("it holds a document type declaration."));
        case QXmlStreamReader::EntityReference:
            bad(QStringLiteral("it refers to the entity \"%1\".").arg(r.name().toString()));
        case QXmlStreamReader::ProcessingInstruction:
            // The leading <?xml ...?> declaration is reported as the document's start, not as a
            // processing instruction, so it stays allowed.
            bad(QStringLiteral("it holds a processing instruction."));
        default:
            break;
        }
    }
    // A syntax error also makes atEnd() true, so the loop ends quietly and the error has to be
    // asked for here.
    if (r.hasError())
        bad(QStringLiteral("line %1, column %2: %3").arg(r.lineNumber()).arg(r.columnNumber()).arg(r.errorString()));
}

// Reads a numeric attribute within lo to hi, both included. The fallback is returned without a
// range check, so it may lie outside on purpose. An attribute that is present but empty is an
// error here, while flag, colourValue and choice treat it as missing.
double number(const QDomElement& e, const char* attr, double fallback, double lo = 0, double hi = 100000)
{
    const QString name = QString::fromLatin1(attr);
    if (!e.hasAttribute(name))
        return fallback;
    bool ok = false;
    const double v = e.attribute(name).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < lo || v > hi)
        bad(QStringLiteral("<%1> has %2=\"%3\", which is not a number from %4 to %5.")
                .arg(e.tagName(), name, e.attribute(name)).arg(lo).arg(hi));
    return v;
}

// Missing or empty means false. The words are compared with case, so "True" is refused.
bool flag(const QDomElement& e, const char* attr)
{
    const QString v = e.attribute(QString::fromLatin1(attr)).trimmed();
    if (v.isEmpty() || v == u"false" || v == u"0")
        return false;
    if (v == u"true" || v == u"1")
        return true;
    bad(QStringLiteral("<%1> has %2=\"%3\", which is neither true nor false.").arg(e.tagName(), QString::fromLatin1(attr), v));
}

int colourValue(const QDomElement& e, const char* attr)
{
    const QString v = e.attribute(QString::fromLatin1(attr)).trimmed();
    if (v.isEmpty())
        return 0;
    bool ok = false;
    // Hexadecimal needs the 0x prefix; without it the value is read as decimal. "0x0000FF" and
    // "255" both give 255, which is red, while "FF" is refused.
    const qlonglong c = v.startsWith(u"0x", Qt::CaseInsensitive) ? v.mid(2).toLongLong(&ok, 16) : v.toLongLong(&ok, 10);
    if (!ok || c < 0 || c > 0xFFFFFF)
        bad(QStringLiteral("<%1> has %2=\"%3\", which is not a colour 0xBBGGRR.").arg(e.tagName(), QString::fromLatin1(attr), v));
    return int(c);
}

// Looks an attribute up in a table of names without regard to case. Missing or empty gives the
// fallback, but an unknown word raises instead of falling back, so a misspelt kind is not silently
// taken for the default.
template <typename T, size_t N>
T choice(const QDomElement& e, const char* attr, const std::pair<const char*, T> (&names)[N], T fallback)
{
    const QString v = e.attribute(QString::fromLatin1(attr)).trimmed();
    if (v.isEmpty())
        return fallback;
    for (const auto& [n, value] : names)
        if (v.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return value;
    bad(QStringLiteral("<%1> has %2=\"%3\", which it does not know.").arg(e.tagName(), QString::fromLatin1(attr), v));
}

// Read in both directions: choice turns a name into a kind and SectionKindName turns a kind back
// into its name. A new SectionKind needs a row here for both.
constexpr std::pair<const char*, SectionKind> kSectionKinds[] = {
    {"reportheader", SectionKind::ReportHeader}, {"pageheader", SectionKind::PageHeader},
    {"groupheader", SectionKind::GroupHeader},   {"details", SectionKind::Details},
    {"groupfooter", SectionKind::GroupFooter},   {"pagefooter", SectionKind::PageFooter},
    {"reportfooter", SectionKind::ReportFooter},
};
constexpr std::pair<const char*, Align> kAligns[] = {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}};
constexpr std::pair<const char*, SpecialField> kSpecials[] = {
    {"pagenumber", SpecialField::PageNumber}, {"pagecount", SpecialField::PageCount},
    {"pagenofm", SpecialField::PageNofM}, {"printdate", SpecialField::PrintDate}};
constexpr std::pair<const char*, TotalFunction> kFunctions[] = {
    {"count", TotalFunction::Count}, {"sum", TotalFunction::Sum}, {"average", TotalFunction::Average}};

// "{table.col}" or "{@name}".
void checkReference(const QDomElement& e, const QString& ref, bool formulaAllowed)
{
    // Table and column names may hold spaces after their first character, formula names may not:
    // "{Order Items.Unit Price}" passes, "{@Net Total}" does not. Only the form is checked, not
    // whether the table, column or formula exists.
    static const QRegularExpression field(QStringLiteral("^\\{[A-Za-z_][A-Za-z0-9_ ]*\\.[A-Za-z_][A-Za-z0-9_ ]*\\}$"));
    static const QRegularExpression formula(QStringLiteral("^\\{@[A-Za-z_][A-Za-z0-9_]*\\}$"));
    if (field.match(ref).hasMatch() || (formulaAllowed && formula.match(ref).hasMatch()))
        return;
    bad(QStringLiteral("<%1> refers to \"%2\", which is not %3.").arg(e.tagName(), ref,
        formulaAllowed ? QStringLiteral("{table.column} or {@formula}") : QStringLiteral("{table.column}")));
}

// Reads one object of a section. The attributes common to all kinds come first, then the tag
// decides the kind and how the element's text is used. groups is the number of groups in the
// report and limits what a total may refer to.
ReportObject readObject(const QDomElement& e, int groups)
{
    ReportObject o;
    const QString tag = e.tagName();
    o.name = e.attribute(QStringLiteral("name"));
    // The lower limit is 0, so an object cannot start left of or above its section.
    o.rect = QRectF(number(e, "x", 0), number(e, "y", 0), number(e, "width", 0), number(e, "height", 0));
    o.format = e.attribute(QStringLiteral("format"));
    o.fontFamily = e.attribute(QStringLiteral("font"));
    o.fontSize = number(e, "size", 0, 0, 500);
    o.bold = flag(e, "bold");
    o.italic = flag(e, "italic");
    o.align = choice(e, "align", kAligns, Align::Left);
    o.colour = colourValue(e, "color");
    o.lineWidth = number(e, "line-width", 0.5, 0, 100);
    const QString text = e.text();
    if (tag == u"text") {
        o.kind = ObjectKind::Text;
        // Kept untrimmed, since spaces in a fixed text may be meant for the page. Fields and
        // totals are trimmed so that a reference standing on its own line still passes the check.
        o.source = text;
    } else if (tag == u"field") {
        o.kind = ObjectKind::Field;
        o.source = text.trimmed();
        checkReference(e, o.source, true);
    } else if (tag == u"special") {
        o.kind = ObjectKind::Special;
        o.special = choice(e, "kind", kSpecials, SpecialField::PageNumber);
    } else if (tag == u"line") {
        o.kind = ObjectKind::Line;
    } else if (tag == u"box") {
        o.kind = ObjectKind::Box;
    } else if (tag == u"total") {
        o.kind = ObjectKind::Total;
        o.function = choice(e, "function", kFunctions, TotalFunction::Count);
        // The upper limit is the group count: with two groups, 0 to 2 are accepted and 3 is
        // refused. A fraction is cut off, so 1.9 becomes 1.
        o.totalGroup = int(number(e, "group", 0, 0, groups));
        o.source = text.trimmed();
        // Only table columns can be totalled, not formulas. The reference is required for each
        // function, count included, because an empty text fails the check.
        checkReference(e, o.source, false);
    } else if (tag == u"subreport") {
        o.kind = ObjectKind::Subreport;
        // The name is what ties this object to its <subreport-definition>, so it is required here
        // though optional for other objects.
        if (o.name.isEmpty())
            bad(QStringLiteral("a <subreport> object has no name."));
        o.linkField = e.attribute(QStringLiteral("link-field")).trimmed();
        o.linkTo = e.attribute(QStringLiteral("link-to")).trimmed();
        // Either both sides are given or neither; with both empty the subreport has no link.
        if (o.linkField.isEmpty() != o.linkTo.isEmpty())
            bad(QStringLiteral("the subreport object \"%1\" names only one side of its link.").arg(o.name));
        if (!o.linkField.isEmpty()) {
            checkReference(e, o.linkField, false);
            checkReference(e, o.linkTo, false);
        }
    } else {
        bad(QStringLiteral("<%1> is not a report object.").arg(tag));
    }
    return o;
}

// Reads a <report> or, with isSubreport set, a <subreport-definition>. Apart from the groups, the
// children are taken in document order, so tables, formulas and sections keep the order of the
// template. Checks that need the whole definition wait until after the loop.
ReportDefinition readReport(const QDomElement& root, bool isSubreport)
{
    ReportDefinition def;
    def.name = root.attribute(QStringLiteral("name"));
    if (root.hasAttribute(QStringLiteral("font")))
        def.fontFamily = root.attribute(QStringLiteral("font"));
    def.fontSize = number(root, "size", def.fontSize, 1, 500);
    // Groups first: sections refer to them by number.
    for (QDomElement e = root.firstChildElement(QStringLiteral("group")); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("group"))) {
        Group g;
        g.field = e.attribute(QStringLiteral("field")).trimmed();
        checkReference(e, g.field, false);
        def.groups.append(g);
    }
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == u"page") {
            if (isSubreport)
                bad(QStringLiteral("a subreport has no page setup of its own."));
            PageSetup& p = def.page;
            // Letter applies only when the attribute is missing; size="" is refused below.
            const QString size = e.attribute(QStringLiteral("size"), QStringLiteral("letter")).toLower();
            if (size == u"letter") {
                p.width = 612; p.height = 792;
            } else if (size == u"a4") {
                p.width = 595.276; p.height = 841.89;
            } else if (size == u"legal") {
                p.width = 612; p.height = 1008;
            } else if (size == u"custom") {
                p.width = number(e, "width", 0, 72, 14400);
                p.height = number(e, "height", 0, 72, 14400);
            } else {
                bad(QStringLiteral("the page size \"%1\" is not letter, a4, legal or custom.").arg(size));
            }
            // Swapped before the margins are read, so left and top mean the edges of the turned
            // page: a4 landscape is 841.89 wide and 595.276 high. Any word other than landscape
            // leaves the page as it is.
            if (e.attribute(QStringLiteral("orientation")).toLower() == u"landscape")
                std::swap(p.width, p.height);
            p.left = number(e, "left", p.left, 0, 1440);
            p.right = number(e, "right", p.right, 0, 1440);
            p.top = number(e, "top", p.top, 0, 1440);
            p.bottom = number(e, "bottom", p.bottom, 0, 1440);
            // More than 36 points must remain between the margins. On a letter page 612 wide, left
            // and right may add up to 575 but not to 576. This also stops a custom page without
            // width or height, whose fallback of 0 was not range-checked.
            if (p.left + p.right >= p.width - 36 || p.top + p.bottom >= p.height - 36)
                bad(QStringLiteral("the margins leave no room on the page."));
        } else if (tag == u"table") {
            const QString name = e.attribute(QStringLiteral("name")).trimmed();
            if (name.isEmpty())
                bad(QStringLiteral("a <table> has no name."));
            def.tables.append(name);
        } else if (tag == u"formula") {
            Formula f;
            f.name = e.attribute(QStringLiteral("name")).trimmed();
            // The same form that checkReference accepts after the "@", so each formula that gets
            // in can be referred to.
            static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            if (!ident.match(f.name).hasMatch())
                bad(QStringLiteral("the formula name \"%1\" is not a name.").arg(f.name));
            f.text = e.text();
            def.formulas.append(f);
        } else if (tag == u"group") {
            // read above
        } else if (tag == u"section") {
            Section s;
            s.kind = choice(e, "kind", kSectionKinds, SectionKind::Details);
            s.name = e.attribute(QStringLiteral("name"));
            s.height = number(e, "height", 0, 0, 14400);
            s.newPageAfter = flag(e, "new-page-after");
            if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) {
                // A missing attribute means group 1 even when the report has no groups, so the
                // count is compared separately: without groups this raises for "group 1 of 0".
                // Other kinds of section keep group 0, and a group attribute on them is ignored.
                s.group = int(number(e, "group", 1, 1, 1000));
                if (s.group > def.groups.size())
                    bad(QStringLiteral("a %1 section names group %2 of %3.").arg(SectionKindName(s.kind)).arg(s.group).arg(def.groups.size()));
            }
            if (isSubreport && (s.kind == SectionKind::PageHeader || s.kind == SectionKind::PageFooter))
                bad(QStringLiteral("a subreport has no page sections."));
            for (QDomElement o = e.firstChildElement(); !o.isNull(); o = o.nextSiblingElement()) {
                // The background formula is a child element but not an object, so it is taken out
                // before readObject would refuse its tag. If there are several, the last one
                // counts.
                if (o.tagName() == u"color")
                    s.colorFormula = o.text();
                else
                    s.objects.append(readObject(o, int(def.groups.size())));
                // Tested after each child, so last() is the object just read, or an earlier one
                // that has already passed.
                if (isSubreport && !s.objects.isEmpty() && s.objects.last().kind == ObjectKind::Subreport)
                    bad(QStringLiteral("a subreport cannot hold a subreport."));
            }
            def.sections.append(s);
        } else if (tag == u"subreport-definition") {
            if (isSubreport)
                bad(QStringLiteral("a subreport cannot hold a subreport."));
            // Goes one level deep at most, because the nested call refuses a further definition.
            ReportDefinition sub = readReport(e, true);
            if (sub.name.isEmpty())
                bad(QStringLiteral("a <subreport-definition> has no name."));
            // Names are compared without case, as in the lookup after the loop. If "Lines" and
            // "lines" were both accepted, an object could match two definitions.
            for (const ReportDefinition& other : def.subreports)
                if (other.name.compare(sub.name, Qt::CaseInsensitive) == 0)
                    bad(QStringLiteral("two subreports are named \"%1\".").arg(sub.name));
            def.subreports.append(sub);
        } else {
            bad(QStringLiteral("<%1> does not belong in a report.").arg(tag));
        }
    }
    // Done after the loop because a section may use a subreport that is defined further down.
    // Subreports need no such check, since they cannot hold subreport objects.
    if (!isSubreport) {
        for (const Section& s : def.sections)
            for (const ReportObject& o : s.objects)
                if (o.kind == ObjectKind::Subreport) {
                    bool found = false;
                    for (const ReportDefinition& sub : def.subreports)
                        found = found || sub.name.compare(o.name, Qt::CaseInsensitive) == 0;
                    if (!found)
                        bad(QStringLiteral("the subreport \"%1\" is not defined.").arg(o.name));
                }
    }
    return def;
}

} // namespace

// Gives an empty string for a value that has no row in the table.
QString SectionKindName(SectionKind kind)
{
    for (const auto& [n, k] : kSectionKinds)
        if (k == kind)
            return QString::fromLatin1(n);
    return QString();
}

ReportDefinition ReadTemplate(const QByteArray& xml)
{
    // Has to run before setContent, which would otherwise process a document type declaration
    // while building the tree.
    refuseDeclarations(xml);
    QDomDocument doc;
    QString message;
    int line = 0, column = 0;
    // Namespace processing is off, so tag names are compared as written, with any prefix:
    // <x:report> is not <report>.
    if (!doc.setContent(xml, false, &message, &line, &column))
        bad(QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message));
    const QDomElement root = doc.documentElement();
    if (root.tagName() != u"report")
        bad(QStringLiteral("its root element is <%1>, not <report>.").arg(root.tagName()));
    return readReport(root, false);
}

ReportDefinition ReadTemplateFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        RaiseReport(ErrTemplate, QStringLiteral("The report template \"%1\" cannot be opened: %2").arg(path, f.errorString()));
    // Templates are small; a huge file is not one.
    if (f.size() > 16 * 1024 * 1024)
        bad(QStringLiteral("the file is larger than 16 MB."));
    return ReadTemplate(f.readAll());
}

} // namespace platform::report
