#pragma once
// The help viewer's interface. A help file ("veltora.chm" and the others) is one
// HTML document of the suite's own, with one section per topic id; each section
// opens with an anchor that names the id, its title and its index keywords:
//   <a name="2500" title="Logging in" keywords="login;password"></a>
// Programs install the viewer of common/ui; tests install a recorder.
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
    QString topic;         // a topic's anchor inside the file (DisplayTopic)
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

// Reading a help file (used by the viewer and by tests).
struct HelpTopic {
    QString anchor;        // the topic id as text
    QString title;
    QStringList keywords;
    QString text;          // the section's plain text, for searching
};

struct HelpBook {
    static QList<HelpTopic> topics(const QString& file);
    static bool hasTopic(const QString& file, int contextId);
    static QStringList keywordTopics(const QString& file, const QStringList& keywords);  // anchors
    static QStringList search(const QString& file, const QString& words);               // anchors holding every word
};

} // namespace platform
