// The terminal view type Tessary: a Scintilla editor whose only lexer is ClusterViewer.
#pragma once

#include <Qsci/qsciscintillabase.h>

#include <cstdint>
#include <vector>

#include "TessaryApi.h"

class Tessary : public QsciScintillaBase {
    Q_OBJECT
public:
    explicit Tessary(QWidget* parent = nullptr);
    ~Tessary() override;

    // Scintilla's message interface, with the lexer messages mapped onto ClusterViewer so
    // that none of this Scintilla's own lexers is ever selected.
    tessary::sptr_t Message(unsigned int message, tessary::uptr_t wParam, tessary::sptr_t lParam);

    // The live view behind a pointer that SCI_GETDIRECTPOINTER gave out, or null.
    static Tessary* FromInstance(void* instance);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Lexer { None, ClusterViewer };

    void SelectLexer(Lexer lexer) { lexer_ = lexer; }
    tessary::sptr_t LexerLanguage(char* buffer) const;
    void OnStyleNeeded(int position);
    void OnUpdateUi(int updated);
    void StyleRange(long start, long end, long documentLength);

    Lexer lexer_ = Lexer::None;
    // The lexer that made the styles now in the document; when it differs from lexer_
    // those styles are restyled from the top, but only once something needs them.
    Lexer styledWith_ = Lexer::None;
    std::vector<std::uint8_t> styles_;
};
