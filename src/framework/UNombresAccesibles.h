#pragma once
// Names for screen readers. Qt's bridge names a field after a caption only when the caption is a
// sibling label; the big forms lay their captions out in other boxes, matrices title their cells
// by row and column, tables and picker buttons have no text of their own. This gives every edit,
// memo, choice, check box, table and button below a widget the name a user reads beside it:
//   - a cell of a matrix (a grid of titles): "row title, column title";
//   - a field with a caption (the label whose buddy it is): the caption;
//   - a field the control tables built: its row's caption, else its name in messages;
//   - a button without a text of its own (an icon, "..."): its tool tip.
// A name already given is kept, but a matrix cell's, which its titles make.
#include <QString>

class QKeyEvent;
class QWidget;
class TConstructorControles;

void NombrarControles(QWidget* raiz, const TConstructorControles* constructor = nullptr);
// A caption as it is read: without the mark of its mnemonic ("&&" stays one "&").
QString SinMnemonico(QString texto);

// Mnemonics of a small dialog: every plain caption that names a field (a label with a buddy) and has
// none gets one, so that Alt and the letter reach its field. The letter is the first letter of one of
// its words that the window does not use yet (another caption, a button, a command's Alt shortcut),
// else any free letter of it; a caption with no free letter stays as it is.
void PonerMnemonicos(QWidget* ventana);
// Alt with a character (not Ctrl+Alt, which some keyboards type characters with): a mnemonic that
// nothing took, which a field must not take as typing.
bool TeclaAltSinUso(const QKeyEvent* k);
