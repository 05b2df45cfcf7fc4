// libFuzzer target: what the reader makes of any input, written and read
// again, gives the same text with the same character formats; a difference
// aborts with both texts on stderr.
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "tests/fuzz/FuzzGuiApp.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The formats a box member can read, as one comparable string.
QString formatKey(const QTextCharFormat& f, const QTextDocument& doc)
{
    // A missing family or size is replaced by the document's default, so a format that leaves it
    // out equals one that states it.
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? doc.defaultFont().family() : families.first();
    const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    // Sizes are compared in whole half points, the unit of RTF's \fs: 10.5 pt gives 21, and 10 and
    // 10.2 pt both give 20. Weight counts only as bold or not, and a colour left unset stays
    // different from an explicit black.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
        .arg(f.fontWeight() >= QFont::DemiBold)
        .arg(f.fontItalic())
        .arg(f.fontUnderline())
        .arg(f.fontStrikeOut())
        .arg(family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Symbol") : family)
        .arg(qRound(pt * 2))
        .arg(f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto") : f.foreground().color().name())
        .arg(f.background().style() == Qt::NoBrush ? QStringLiteral("none") : f.background().color().name())
        .arg(int(f.verticalAlignment()))
        .arg(f.intProperty(rtf::CharOffsetProperty))
        .arg(f.boolProperty(rtf::ProtectedProperty))
        .arg(f.boolProperty(rtf::HiddenProperty))
        .arg(f.isAnchor() ? f.anchorHref() : QString());
}

// formats and runStarts run in parallel: entry i of each describes the same run, with its start as
// an offset into text.
struct Reading {
    QString text;
    QStringList formats;  // one entry per run of the same format
    std::vector<int> runStarts;
};

Reading readingOf(const QTextDocument& doc)
{
    // Neighbouring fragments with equal keys are merged, so a different split of the same text is
    // no difference. Two bold paragraphs "ab" and "cd" give the text "ab\ncd" and runs starting at
    // 0 and 3.
    Reading r;
    QString last;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Pictures are compared only by their presence and place, not by their content or
            // size.
            const QString key = fr.charFormat().isImageFormat() ? QStringLiteral("picture") : formatKey(fr.charFormat(), doc);
            if (key != last || r.formats.isEmpty()) {
                r.formats << key;
                r.runStarts.push_back(int(r.text.size()));
                last = key;
            }
            r.text += fr.text();
        }
        // Only between paragraphs, so the text doesn't end in an extra line feed. An empty
        // paragraph adds its line feed but no run.
        if (b.next().isValid()) {
            r.text += u'\n';
            last.clear();  // a run ends at a paragraph's end
        }
    }
    return r;
}

} // namespace

VTS_FUZZ_GUI_APP("fuzz_rtf_roundtrip")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument first;
    rtf::readRtf(in, &first);
    const QString written = rtf::writeRtf(&first);
    QTextDocument second;
    rtf::readRtf(written, &second);
    // The two readings are compared with each other and not with the input, so whatever the first
    // reading drops doesn't count as a difference.
    const Reading a = readingOf(first), b = readingOf(second);
    if (a.text != b.text || a.formats != b.formats || a.runStarts != b.runStarts) {
        // Percent encoding makes line feeds and other control characters visible (%0A), while
        // spaces are left as they are.
        fprintf(stderr, "read:    %s\nwritten: %s\nread again: %s\n", qPrintable(a.text.toUtf8().toPercentEncoding(" ")),
                qPrintable(written), qPrintable(b.text.toUtf8().toPercentEncoding(" ")));
        // Runs to the longer list; past the end of the shorter one value() gives an empty format
        // and the start is shown as -1.
        for (qsizetype i = 0; i < qMax(a.formats.size(), b.formats.size()); ++i)
            fprintf(stderr, "run %d: %s @%d | %s @%d\n", int(i), qPrintable(a.formats.value(i)),
                    i < qsizetype(a.runStarts.size()) ? a.runStarts[size_t(i)] : -1, qPrintable(b.formats.value(i)),
                    i < qsizetype(b.runStarts.size()) ? b.runStarts[size_t(i)] : -1);
        abort();
    }
    return 0;
}
