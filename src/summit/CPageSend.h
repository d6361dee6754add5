// The Send page: composing spots and announcements for the cluster or DX Summit.
#pragma once

#include "platform/PropertyPage.h"

class CPageSend : public platform::CPropertyPage {
    Q_OBJECT
public:
    explicit CPageSend(QWidget* parent = nullptr);

protected:
    void OnCreatePage() override;
    void OnSize(int cx, int cy) override;
    std::intptr_t OnPageMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

private:
    // Send settings as bits: 1 = send spots, 0xA = the send target.
    std::uint32_t sendSettings_ = 0;
};
