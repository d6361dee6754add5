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

// While a hook is set, boxes are not shown: the hook sees each call and gives the answer.
using MessageBoxHook = std::function<BoxAnswer(const MessageBoxCall&)>;
void SetMessageBoxHook(MessageBoxHook hook);

inline const QString kProgramTitle = QStringLiteral("Orvale");

}  // namespace platform
