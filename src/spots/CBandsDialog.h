// The "Bands" dialog: which bands are shown, the bogus filter and announcements.
#pragma once

#include <QDialog>
#include <QMap>
#include <functional>

class QCheckBox;

class CBandsDialog : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_BOGUS = 1043,
        IDC_EDIT_BOGUS = 1060,
        IDC_ANNOUNCEMENTS = 1037,
    };

    explicit CBandsDialog(QWidget* parent = nullptr);

    // The check box of a band (ids of the band plan, kNoBandCheckBoxId for spots in no
    // band), the bogus filter or announcements.
    QCheckBox* Box(int id) const { return boxes_.value(id); }

    // Writes the switches of every band, then closes; the caller reloads the filter.
    void accept() override;

    // Opens the bogus file for "Edit"; tests replace it so that no editor starts.
    using OpenFileHook = std::function<void(const QString& path)>;
    static void SetOpenFileHook(OpenFileHook hook);
    void EditBogusFile();

private:
    QCheckBox* AddBox(int id, const QString& text, QWidget* parent);

    QMap<int, QCheckBox*> boxes_;
};
