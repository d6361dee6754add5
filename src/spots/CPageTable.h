// The Spots page: the table of accepted DX spots.
#pragma once

#include "platform/PropertyPage.h"

class CPageTable : public platform::CPropertyPage {
    Q_OBJECT
public:
    explicit CPageTable(QWidget* parent = nullptr);

protected:
    void OnCreatePage() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
};
