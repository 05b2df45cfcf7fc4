#pragma once
// The help viewer's interface. Help "files" are folders of HTML pages named like
// the compiled help file they replace (for example "Veltora.chm/"), holding:
//   contents.html   the table of contents (the first page shown)
//   context.map     one "<context id> <page>" per line
//   keywords.txt    one "<keyword>\t<page>" per line, for the index and keyword look-ups
// Programs install the viewer of platform/ui; tests install a recorder.
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

struct HelpRequest {
    enum Command {
        DisplayTopic = 0, DisplayToc = 1, DisplayIndex = 2, DisplaySearch = 3,
        KeywordLookup = 13, TextPopup = 14, HelpContext = 15, CloseAll = 18, ALinkLookup = 19,
        WhatsThis = 1000,
    };
    Command command = DisplayTopic;
    QString book;          // the help folder
    QString windowType;    // a window type named after ">" in the file argument
    QString topic;         // page inside the book (DisplayTopic)
    int contextId = 0;     // HelpContext
    QStringList keywords;  // KeywordLookup, ALinkLookup
    QString defaultUrl, msgText, msgTitle;
    QString popupText;     // TextPopup
    QObject* owner = nullptr;
};

class HelpService {
public:
    virtual ~HelpService() = default;
    // Returns a handle of the help window shown (0 when nothing was shown).
    virtual quintptr show(const HelpRequest& request) = 0;
};

HelpService* Help();                    // nullptr when no viewer is installed
void SetHelpService(HelpService* s);    // not owned

// Reading a help book (used by the viewer and by tests).
struct HelpBook {
    static QString contextPage(const QString& book, int contextId);          // empty when unknown
    static QList<QPair<QString, QString>> keywords(const QString& book);     // keyword, page
    static QStringList keywordPages(const QString& book, const QStringList& keywords);
    static QStringList search(const QString& book, const QString& words);    // pages holding every word
};

} // namespace platform
