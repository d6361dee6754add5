// Message boxes titled "Orvale", through one function that tests can intercept.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

enum class BoxIcon { Information, Exclamation, Question, Error };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

struct MessageBoxCall {
    QString text;
    BoxIcon icon;
    BoxButtons buttons;
};

BoxAnswer ShowMessageBox(QWidget* parent, const QString& text, BoxIcon icon,
                         BoxButtons buttons = BoxButtons::Ok);

// Asks before a command that throws something away; Yes, the default answer, lets it go on.
// The box offers "Do not ask again", which stores 0 under `askValue` of the key
// SOFTWARE\Orvale\DXCluster: from then on the command acts at once, as it always did.
// A test's hook stops the command only by answering No.
bool ConfirmDestructive(QWidget* parent, const QString& question, const QString& askValue);

// While a hook is set, boxes are not shown: the hook sees each call and gives the answer.
using MessageBoxHook = std::function<BoxAnswer(const MessageBoxCall&)>;
void SetMessageBoxHook(MessageBoxHook hook);

inline const QString kProgramTitle = QStringLiteral("Orvale");

}  // namespace platform
