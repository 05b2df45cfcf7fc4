#pragma once
// What a long operation tells the window that shows its progress. Every member
// has a do-nothing default, so a caller overrides only what it shows; a null
// sink means no progress is shown at all.
#include <QString>
#include <cstdint>

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void startPercent() {}
    virtual void showPercent(float percent) { (void)percent; }
    virtual void endPercent() {}
    // A media item was added by an import, so the media tree can show it.
    virtual void updateNewImage(int32_t mediaId, const QString& description, int32_t mediaType)
    {
        (void)mediaId;
        (void)description;
        (void)mediaType;
    }
};
