#pragma once
// What the submission builds from the application form: the readers of its submission document and
// the package, the final page set carrying the compressed submission document.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class TXMLQORVAS;

// Adds the attachments (name, zlib and Base64 data) to the page set in order and gives the whole
// process document zlib-compressed: the bytes the package text and its check value are made of.
QByteArray EmpaquetarPaginas(TXMLQORVAS& paginas, const QList<QPair<QString, QByteArray>>& anexos);
