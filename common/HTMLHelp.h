#pragma once
// Help access by topic id, contents, index, search and keywords, over the help
// viewer service (help books are folders of HTML pages, see platform/HelpService.h).
#include <QObject>
#include <QString>
#include <cstdint>

class HTMLHelp {
public:
    // file and window
    QString CHMFile;
    QString HHWindow;
    bool HHShowOnTop = false;
    quintptr HHWndHandle() const { return m_handle; }
    // topic
    int32_t HHTopicID = 0;
    QString HHTopicURL;
    // keyword and associative links
    QString HHKeyword, HHALink, HHDefaultURL, HHMsgText, HHMsgTitle;
    // pop-ups
    QString HHPopupFile;
    int32_t HHPopupID = 0;
    QString HHPopupText;
    int32_t HHPopupType = 0;
    int32_t HHPopupTextColor = 0, HHPopupBackColor = 0, HHPopupCustomTextColor = 0, HHPopupCustomBackColor = 0;
    bool HHPopupCustomColors = false;
    QString HHPopupTextFont = QStringLiteral("Arial"), HHPopupTextSize = QStringLiteral("10");
    bool HHPopupTextBold = false, HHPopupTextItalic = false, HHPopupTextUnderline = false;
    // registration (filled by HHCheckRegistry)
    QString HHRegFileName() const { return m_regName; }
    QString HHRegFilePath() const { return m_regPath; }
    bool HHRegFileExists() const { return m_regExists; }
    // installation: the viewer is part of the suite
    bool HHInstalled() const;
    QString HHVersion() const;
    QString IEVersion() const;
    QString HHFriendlyName() const;
    QString IEFriendlyName() const;

    // The folder that file names without a folder are looked up in last.
    QString ProgramFolder;

    void HHDeleteJumpURLSysMenu(QObject* form = nullptr);
    void HHDisplayTopicURL(QObject* form = nullptr);
    void HHDisplayTopicID(QObject* form = nullptr);
    void HHDisplaySearch(QObject* form = nullptr);
    void HHDisplayKeyword(QObject* form = nullptr);
    void HHDisplayIndex(QObject* form = nullptr);
    void HHDisplayContents(QObject* form = nullptr);
    void HHDisplayALink(QObject* form = nullptr);
    void HHRegister(const QString& filePath);
    void HHUnRegister(const QString& filePath);
    void HHCheckRegistry(const QString& fileName);
    void HHClose();
    void HHDisplayPopup(QObject* form = nullptr);
    void HHInvokeWhatsThisHelp(QObject* form = nullptr);
    bool HHVerifyMinConfig(const QString& minHH = QString(), const QString& minIE = QString()) const;
    bool EnsureFileExists(QString& fileName);
    QString HHSetHelpFile(int kind) const;

    static QString RegistryKey();   // "Software\Microsoft\Windows\HTML Help"

private:
    bool prepare(const char* method, QObject* form, QString& book, QString& window, QObject*& owner);
    QString m_regName, m_regPath;
    bool m_regExists = false;
    quintptr m_handle = 0;
};

// The program's help object, created by the start procedure.
HTMLHelp& AppHelp();

namespace modHHSubclass {
// Raises a type-mismatch error before any help call when the id is not a number.
void ShowHelpTopic(const QString& contextId);
void ShowHelpContents();
void ShowHelpIndex();
} // namespace modHHSubclass
