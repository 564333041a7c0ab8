#pragma once

#include "Pasteboard.h"

// The desktop's clipboard as the general pasteboard (the application puts it
// in place with `Pasteboard::setGeneral` once its GUI application exists).
class SystemPasteboard : public Pasteboard {
public:
    const QMimeData* mimeData() const override;
    void setMimeData(std::unique_ptr<QMimeData> data) override;
    void clear() override;
};
