// The Summit page: DX Summit spot listings fetched over HTTP.
#pragma once

#include "platform/PropertyPage.h"

class CPageSummit : public platform::CPropertyPage {
    Q_OBJECT
public:
    explicit CPageSummit(QWidget* parent = nullptr);

protected:
    void OnCreatePage() override;
    void OnSize(int cx, int cy) override;
    std::intptr_t OnPageMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;
};
