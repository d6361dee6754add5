// The DXCC page: looks a callsign or an IOTA reference up in the prefix database.
#pragma once

#include "platform/PropertyPage.h"

class CPageInfo : public platform::CPropertyPage {
    Q_OBJECT
public:
    explicit CPageInfo(QWidget* parent = nullptr);

protected:
    void OnCreatePage() override;
    void OnSize(int cx, int cy) override;
};
