/*
 * Finds the municipality and comarca of a postal code in the listing "cp". BuscarMunicipio answers
 * by itself when at most one line matches; with several, it shows the picker Fpobl and copies out
 * the row chosen there. The picker is a single dialog, made at the first need and kept until the
 * application quits, so its fields and rows must be set afresh before each showing. CodigoPostal
 * has to be set before CargarMunicipios, which filters by it.
 */
#include "subforms/Upobl.h"

#include "common/UUtilidades.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UListados.h"
#include "subforms/UPintarListas.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

using namespace pintar_listas;

TFpobl* Fpobl = nullptr;
// The number of lines matching in the latest BuscarMunicipio; it is also 0 when the listing could
// not be read.
int CoincidenciasCP = 0;

namespace {
// Upper and lower case lie 32 apart in ASCII: 'A' is 65 and 'a' is 97. Accented letters are
// returned unchanged, so they match only in the same case.
QChar minusculaAscii(QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c; }

// The two texts agree over the length of the shorter, ignoring the case of ASCII letters.
bool coinciden(const QString& a, const QString& b) {
    // "bar" against "Barcelona" compares three characters and agrees. An empty text agrees with
    // everything.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (minusculaAscii(a.at(i)) != minusculaAscii(b.at(i))) return false;
    return true;
}

struct LineaCP {
    QString cp, municipio, comarca;
};

LineaCP separar(const QString& linea) {
    LineaCP l;
    SepararTresCampos(l.cp, l.municipio, l.comarca, linea);
    return l;
}
}  // namespace

TFpobl::TFpobl(QWidget* parent) : TFListaSimple(parent) {
    setObjectName(QStringLiteral("Fpobl"));
    setWindowTitle(QStringLiteral("Municipis"));

    auto* arriba = new QFrame(this);
    arriba->setObjectName(QStringLiteral("Panel1"));
    auto* arribaLay = new QHBoxLayout(arriba);
    arribaLay->setContentsMargins(6, 4, 6, 4);
    Label1 = new QLabel(QStringLiteral("Municipi:"), arriba);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(arriba);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    arribaLay->addWidget(Label1);
    arribaLay->addWidget(Edit1, 1);
    PonerCabecera(arriba);

    StringGrid1->SetColCount(3);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetColWidths(0, 88);
    StringGrid1->SetColWidths(1, 197);
    StringGrid1->SetColWidths(2, 117);
    StringGrid1->SetDefaultRowHeight(20);

    connect(Edit1, &QLineEdit::returnPressed, this, &TFpobl::Aceptar);
    pintar_listas::FlechasEnLista(Edit1, StringGrid1);
    connect(Edit1, &QLineEdit::textChanged, this, &TFpobl::Edit1Change);
    // Qt runs the filter installed last first, so this one sees the field's events before the
    // arrow-key filter and must pass on what it does not use.
    Edit1->installEventFilter(this);

    resize(425, 170);
}

void TFpobl::CargarMunicipios() { CargarMunicipios(LeerListadoOAvisar(QStringLiteral("cp"), FinListado::HastaPenultima)); }

void TFpobl::CargarMunicipios(const QStringList& lineas) {
    StringGrid1->SetCells(0, 0, QStringLiteral("CP"));
    StringGrid1->SetCells(1, 0, QStringLiteral("Municipis"));
    StringGrid1->SetCells(2, 0, QStringLiteral("Comarca"));
    QList<LineaCP> filas;
    for (const QString& linea : lineas) {
        LineaCP l = separar(linea);
        // Only the listing's code goes through RellenarCeros; CodigoPostal is compared as it
        // stands, so it must already have the five-character form.
        if (RellenarCeros(l.cp, 5) == CodigoPostal) filas.append(l);
    }
    StringGrid1->SetRowCount(filas.isEmpty() ? 2 : static_cast<int>(filas.size()) + 1);
    // The dialog is reused, so row 1 may still hold a municipality of an earlier load; it is
    // blanked when nothing matches.
    if (filas.isEmpty()) StringGrid1->SetRows(1, QStringList{QString(), QString(), QString(), QString()});
    for (int i = 0; i < filas.size(); ++i) {
        StringGrid1->SetCells(0, i + 1, filas[i].cp);
        StringGrid1->SetCells(1, i + 1, filas[i].municipio);
        StringGrid1->SetCells(2, i + 1, filas[i].comarca);
    }
    StringGrid1->SetRow(1);
}

// Selects the first row from the top whose municipality agrees with the typed text. An empty field
// or a text without a match leaves the selection where it was.
void TFpobl::Edit1Change() {
    const QString texto = Edit1->text();
    if (texto.isEmpty()) return;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (coinciden(StringGrid1->Cells(1, r), texto)) {
            StringGrid1->SetRow(r);
            return;
        }
    }
}

void TFpobl::Aceptar() {
    const int fila = StringGrid1->Row();
    if (fila < 1 || fila >= StringGrid1->RowCount()) return;
    Municipio = StringGrid1->Cells(1, fila);
    Comarca = StringGrid1->Cells(2, fila);
    // Clearing emits textChanged, but Edit1Change returns at once on an empty text, so the
    // selected row does not move. The next showing starts with an empty field.
    Edit1->clear();
    accept();
}

bool TFpobl::eventFilter(QObject* o, QEvent* e) {
    if (o == Edit1 && e->type() == QEvent::MouseButtonDblClick) {
        Aceptar();
        // Returning true keeps the field from also selecting a word on the double click.
        return true;
    }
    return TFListaSimple::eventFilter(o, e);
}

void TFpobl::PintarCelda(QPainter* p, const QRect& r, int col, int row) const {
    p->setPen(Qt::black);
    const QString texto = QLatin1Char(' ') + StringGrid1->Cells(col, row);
    if (row == 0) {
        const QRect dentro = PintarFondo(p, r, palette().color(QPalette::Button));
        p->setFont(FuenteTitulo());
        p->drawText(dentro.adjusted(0, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, texto);
        return;
    }
    const bool seleccionada = row == StringGrid1->Row();
    const QRect dentro = PintarFondo(p, r, seleccionada ? ColorFoco : QColor(Qt::white));
    p->setFont(FuenteTahoma(seleccionada));
    p->drawText(dentro.adjusted(0, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, texto);
}

void CrearFpobl() {
    if (Fpobl) return;
    // Created without a parent, so it is deleted by hand on aboutToQuit, while the application
    // object still exists. The pointer is reset so that nothing uses the deleted dialog.
    Fpobl = new TFpobl();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        delete Fpobl;
        Fpobl = nullptr;
    });
}

// Returns false when the listing was not read or the picker was cancelled. True does not mean
// found: with no match the two outputs keep the caller's values, and CoincidenciasCP tells the
// cases apart.
bool BuscarMunicipio(const QString& CP, QString& Municipio, QString& Comarca) {
    CoincidenciasCP = 0;
    bool leido = false;
    const QStringList lineas = LeerListadoOAvisar(QStringLiteral("cp"), FinListado::HastaPenultima, &leido);
    if (!leido) return false;
    const LineaCP* primera = nullptr;
    QList<LineaCP> separadas;
    separadas.reserve(lineas.size());
    // All lines are split before the search starts, because primera points into this list and a
    // later append could move its elements.
    for (const QString& linea : lineas) separadas.append(separar(linea));
    for (const LineaCP& l : separadas) {
        if (RellenarCeros(l.cp, 5) != CP) continue;
        if (!primera) primera = &l;
        ++CoincidenciasCP;
    }
    if (CoincidenciasCP < 2) {
        if (primera) {
            Municipio = primera->municipio;
            Comarca = primera->comarca;
        }
        return true;
    }
    CrearFpobl();
    // The picker lives for the whole run: an earlier lookup's choice must not stand for this one.
    Fpobl->Municipio.clear();
    Fpobl->Comarca.clear();
    Fpobl->Edit1->clear();
    Fpobl->CodigoPostal = CP;
    // The picker gets the whole listing and applies the same postal code test again, so its rows
    // are the matches counted above.
    Fpobl->CargarMunicipios(lineas);
    if (plat::execModal(Fpobl) != QDialog::Accepted) return false;
    Municipio = Fpobl->Municipio;
    Comarca = Fpobl->Comarca;
    return true;
}
