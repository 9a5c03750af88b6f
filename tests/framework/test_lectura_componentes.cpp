// The read interface over a registry: each kind answers through its own call, by name in any case.
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UComponentes.h"
#include "framework/ULecturaComponentes.h"
#include "platform/TStringAlignGrid.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
template <class T>
T* Crear(QWidget& padre, TComponentes& registro, const char* nombre) {
    auto* c = new T(&padre);
    c->setObjectName(QString::fromLatin1(nombre));
    registro.Registrar(c);
    return c;
}
}  // namespace

TEST(LecturaComponentes, EachKindAnswersByNameInAnyCase) {
    QWidget padre;
    TComponentes registro;
    auto* edit = Crear<TPBEditEx>(padre, registro, "solnif");
    auto* memo = Crear<TMemoEx>(padre, registro, "dadgmem");
    auto* check = Crear<TCheckBoxEx>(padre, registro, "pj2");
    auto* combo = Crear<TComboBoxExt>(padre, registro, "dadesmida");
    auto* grid = Crear<TStringAlignGrid>(padre, registro, "act");
    auto* etiqueta = Crear<QLabel>(padre, registro, "codTAVEK_S_1");
    edit->setText(QStringLiteral("B12345678"));
    edit->SetTag(7);
    memo->SetText(QStringLiteral("primera\r\nsegona"));
    check->setChecked(true);
    combo->addItems({QStringLiteral("micro"), QStringLiteral("petita")});
    combo->setCurrentIndex(1);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetCells(2, 1, QStringLiteral("R"));
    etiqueta->setText(QStringLiteral("ZERIVA 1"));

    TLecturaComponentes lectura(registro);
    using C = ILecturaFormulario::TClase;
    EXPECT_EQ(lectura.Clase("SOLNIF"), C::Edit);
    EXPECT_EQ(lectura.Clase("dadgmem"), C::Memo);
    EXPECT_EQ(lectura.Clase("pj2"), C::Check);
    EXPECT_EQ(lectura.Clase("dadesmida"), C::Combo);
    EXPECT_EQ(lectura.Clase("act"), C::Rejilla);
    EXPECT_EQ(lectura.Clase("codtavek_s_1"), C::Etiqueta);
    EXPECT_EQ(lectura.Clase("noexisteix"), C::Ninguna);
    EXPECT_EQ(lectura.Nombres(), QStringList({"solnif", "dadgmem", "pj2", "dadesmida", "act", "codTAVEK_S_1"}));

    EXPECT_EQ(lectura.Texto("Solnif"), "B12345678");
    EXPECT_EQ(lectura.Tag("solnif"), 7);
    EXPECT_EQ(lectura.Texto("codTAVEK_S_1"), "ZERIVA 1");
    EXPECT_EQ(lectura.Lineas("dadgmem"), QStringList({"primera", "segona"}));
    EXPECT_TRUE(lectura.Marcado("PJ2"));
    EXPECT_EQ(lectura.TextoCombo("dadesmida"), "petita");
    EXPECT_EQ(lectura.ElementosCombo("dadesmida"), QStringList({"micro", "petita"}));
    EXPECT_EQ(lectura.Filas("act"), 3);
    EXPECT_EQ(lectura.Columnas("act"), 3);
    EXPECT_EQ(lectura.Celda("act", 2, 1), "R");
    EXPECT_EQ(lectura.Celda("act", 3, 1), "");  // past the last shown column
    EXPECT_EQ(lectura.Celda("act", 0, 3), "");  // past the last row

    // A name no component has reads as empty, of every kind.
    EXPECT_EQ(lectura.Texto("x"), "");
    EXPECT_FALSE(lectura.Marcado("solnif"));
    EXPECT_TRUE(lectura.Lineas("x").isEmpty());
    EXPECT_EQ(lectura.Filas("solnif"), 0);
    memo->SetText(QString());
    EXPECT_TRUE(lectura.Lineas("dadgmem").isEmpty());
}

// A grid's body rows read whole give what reading them cell by cell gives, for any grid or name.
TEST(LecturaComponentes, WholeGridReadsAsCellByCell) {
    QWidget padre;
    TComponentes registro;
    auto* llena = Crear<TStringAlignGrid>(padre, registro, "per");
    llena->SetColCount(4);
    llena->SetRowCount(4);
    llena->SetCells(0, 0, QStringLiteral("Nom"));
    llena->SetCells(0, 1, QStringLiteral("Anna"));
    llena->SetCells(3, 1, QStringLiteral("x # y"));
    llena->SetCells(2, 3, QStringLiteral(" "));                       // row 2 stays empty
    auto* titulos = Crear<TStringAlignGrid>(padre, registro, "dpc");  // the title row only
    titulos->SetColCount(2);
    titulos->SetRowCount(1);
    titulos->SetCells(1, 0, QStringLiteral("Hores"));
    auto* sinColumnas = Crear<TStringAlignGrid>(padre, registro, "rol");  // as few columns as it keeps
    sinColumnas->SetColCount(0);
    sinColumnas->SetRowCount(3);
    Crear<TPBEditEx>(padre, registro, "solnif")->setText(QStringLiteral("B1"));
    Crear<QLabel>(padre, registro, "etiqueta");

    const TLecturaComponentes lectura(registro);
    for (const char* n : {"per", "PER", "dpc", "rol", "solnif", "etiqueta", "noexisteix", ""}) {
        const QString nombre = QString::fromLatin1(n);
        EXPECT_EQ(lectura.FilasCuerpo(nombre), lectura.ILecturaFormulario::FilasCuerpo(nombre)) << n;
    }
    EXPECT_EQ(lectura.FilasCuerpo("Per"), QList<QStringList>({{"Anna", "", "", "x # y"}, {"", "", "", ""}, {"", "", " ", ""}}));
    EXPECT_TRUE(lectura.FilasCuerpo("dpc").isEmpty());
    EXPECT_EQ(lectura.FilasCuerpo("rol").size(), 2);
    EXPECT_TRUE(lectura.FilasCuerpo("solnif").isEmpty());
}

// The printout and the submission read an amount field's text and an amount cell of a described
// table as the fields write them, whatever form the field or cell holds; everything else, a title
// and an amount that does not read, as it stands.
TEST(LecturaComponentes, AmountsReadAsTheFieldsWriteThem) {
    QWidget padre;
    TComponentes registro;
    auto* importe = Crear<TPBEditEx>(padre, registro, "solimport");
    importe->SetImporte(true);
    importe->setText(QStringLiteral("3,000.50"));
    Crear<TPBEditEx>(padre, registro, "soldni")->setText(QStringLiteral("1234.5"));
    // Equipment: the quantity (column 4) is no amount, the amounts without and with VAT are.
    auto* dmi = Crear<TStringAlignGrid>(padre, registro, "dmi");
    dmi->SetColCount(7);
    dmi->SetRowCount(2);
    dmi->SetCells(5, 0, QStringLiteral("1000"));
    dmi->SetRows(1, {"Torn", "1000", "R", "1", "1000", "5000", "\u00a06.050,00\u00a0"});
    // The form's measures and the participant's other aid share a name; only the other aid has amounts.
    auto* mem = Crear<TStringAlignGrid>(padre, registro, "mem2_7");
    mem->SetColCount(11);
    mem->SetRowCount(2);
    mem->SetRows(1, {"OXALU", "1000", "T", "01/01/2018", "1000", "", "12,345", "", "", "", ""});

    const TLecturaComponentes form(registro), frame(registro, TAmbitoTabla::Frame);
    EXPECT_TRUE(form.Importe(QStringLiteral("SOLIMPORT")));
    EXPECT_FALSE(form.Importe(QStringLiteral("soldni")));
    EXPECT_EQ(form.Texto(QStringLiteral("solimport")), QStringLiteral("3.000,50"));
    EXPECT_EQ(form.Texto(QStringLiteral("soldni")), QStringLiteral("1234.5"));
    importe->setText(QStringLiteral("12,345"));
    EXPECT_EQ(form.Texto(QStringLiteral("solimport")), QStringLiteral("12,345"));

    const QStringList fila{"Torn", "1000", "R", "1", "1000", "5.000,00", "6.050,00"};
    EXPECT_EQ(form.FilasCuerpo(QStringLiteral("dmi")), QList<QStringList>{fila});
    for (int c = 0; c < 7; ++c) EXPECT_EQ(form.Celda(QStringLiteral("DMI"), c, 1), fila[c]) << c;
    EXPECT_EQ(form.Celda(QStringLiteral("dmi"), 5, 0), QStringLiteral("1000"));
    EXPECT_EQ(form.FilasCuerpo(QStringLiteral("mem2_7")).value(0).mid(0, 7),
              QStringList({"OXALU", "1000", "T", "01/01/2018", "1000", "", "12,345"}));
    EXPECT_EQ(frame.FilasCuerpo(QStringLiteral("mem2_7")).value(0).mid(0, 7),
              QStringList({"OXALU", "1000", "T", "01/01/2018", "1.000,00", "", "12,345"}));
    EXPECT_EQ(frame.Celda(QStringLiteral("mem2_7"), 4, 1), QStringLiteral("1.000,00"));
}
