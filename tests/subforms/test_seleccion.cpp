#include "ListasPrueba.h"
#include "TestSupport.h"
#include "VentanaPrincipalFalsa.h"
#include "common/UTCrypto.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFseleccion.h"
#include "subforms/UGridCopia.h"
#include "subforms/UListados.h"
#include "subforms/UPintarListas.h"
#include "subforms/UXMLseleccion.h"

#include <QAction>
#include <functional>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

using namespace testing_support;

namespace {

// ---- An independent reading of the file cipher, from OpenSSL's primitives: 8 salt bytes, a
// 16-byte IV, AES-256-CBC under SHA-256(salt + passphrase in Windows-1252), no padding: a final
// partial block is XORed with the encryption of the previous ciphertext block (or of the IV).
QByteArray aes(const QByteArray& key, const QByteArray& block, bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    unsigned char out[32];
    int len = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()), nullptr,
                      encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, out, &len, reinterpret_cast<const unsigned char*>(block.constData()), 16);
    EVP_CIPHER_CTX_free(ctx);
    return QByteArray(reinterpret_cast<char*>(out), 16);
}

QByteArray referenceDecipher(const QByteArray& container) {
    if (container.size() < 24) return {};
    const QByteArray salt = container.left(8);
    QByteArray previous = container.mid(8, 16);
    const QByteArray data = container.mid(24);
    const QByteArray material = salt + plat::toCp1252(plat::passphrase());
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(material.constData()), material.size(), digest);
    const QByteArray key(reinterpret_cast<char*>(digest), SHA256_DIGEST_LENGTH);
    QByteArray plain;
    qsizetype pos = 0;
    for (; pos + 16 <= data.size(); pos += 16) {
        const QByteArray c = data.mid(pos, 16);
        QByteArray p = aes(key, c, false);
        for (int i = 0; i < 16; ++i) p[i] = char(p[i] ^ previous[i]);
        plain += p;
        previous = c;
    }
    if (pos < data.size()) {
        const QByteArray mask = aes(key, previous, true);
        for (qsizetype i = pos; i < data.size(); ++i) plain += char(data[i] ^ mask[i - pos]);
    }
    return plain;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A list with every kind of column: a visible searchable returned code, a hidden group column
// whose width is never read, a visible searchable description and a visible returned key.
QByteArray llistaProva(const QString& idioma = "cat", const QString& duplicados = "N", const QString& tamanyoClau = "40") {
    const QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<form><config><caption>Llista de prova</caption><idioma>%1</idioma><duplicados>%2</duplicados><columnas>
<columna><nombre>Codi</nombre><tamanyo>60</tamanyo><exportacion>S</exportacion><busqueda>s</busqueda><oculto>N</oculto></columna>
<columna><nombre>Grup</nombre><tamanyo>no</tamanyo><exportacion>N</exportacion><busqueda>N</busqueda><oculto></oculto></columna>
<columna><nombre>Descripció</nombre><tamanyo>300</tamanyo><exportacion>n</exportacion><busqueda>S</busqueda><oculto>n</oculto></columna>
<columna><nombre>Clau</nombre><tamanyo>%3</tamanyo><exportacion>s</exportacion><busqueda>N</busqueda><oculto>N</oculto></columna>
</columnas></config><datos>
<fila><col>A1</col><col>g1</col><col>Agricultura</col><col>k1</col></fila>
<fila><col>A1</col><col>g1</col><col>Ramaderia</col><col>k2</col></fila>
<fila><col>B2</col><col>g2</col><col>Mineria</col><col>(vacio)</col><col>sobrant</col></fila>
<fila><col>c3</col><col>g1</col><col>Indústria</col></fila>
</datos></form>)")
                            .arg(idioma, duplicados, tamanyoClau);
    return plat::toCp1252(xml);  // Latin-1 text as the declaration says
}

const QColor kCrema{255, 251, 240};

// Dark pixels in a cell of a rendered grid: the cell shows text.
bool showsText(TStringAlignGrid& g, int col, int row) {
    const QImage img = g.viewport()->grab().toImage();
    const QRect r = g.CellRect(col, row).adjusted(1, 1, -2, -2);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100) return true;
    return false;
}

class Owner : public IAmbitoProyecto {
public:
    explicit Owner(QString s) : scope(std::move(s)) {}
    QString AmbitoProyecto() const override { return scope; }
    QString scope;
};

}  // namespace

TEST(XMLseleccion, BindingReadsAndCreatesElements) {
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(
        QByteArray("<form><config><caption>T</caption><columnas><columna><nombre>A</nombre>"
                   "</columna></columnas></config><datos><fila><col>x</col><col>y</col></fila></datos></form>")));
    auto form = UXMLseleccion::GetForm(doc);
    auto config = form.Get_Config();
    EXPECT_EQ(config.Get_Caption(), QStringLiteral("T"));
    EXPECT_EQ(config.Get_Idioma(), QString());  // missing: empty, and now present
    EXPECT_FALSE(doc.documentElement().firstChildElement("config").firstChildElement("idioma").isNull());
    auto cols = config.Get_Columnas();
    ASSERT_EQ(cols.Count(), 1);
    EXPECT_EQ(cols.Get_Columna(0).Get_Nombre(), QStringLiteral("A"));
    EXPECT_EQ(cols.Get_Columna(0).Get_Oculto(), QString());
    cols.Insert(0).Set_Nombre("Z");
    cols.Add().Set_Tamanyo("12");
    EXPECT_EQ(cols.Count(), 3);
    EXPECT_EQ(cols.Get_Columna(0).Get_Nombre(), QStringLiteral("Z"));
    EXPECT_EQ(cols.Get_Columna(2).Get_Tamanyo(), QStringLiteral("12"));
    EXPECT_THROW(cols.Get_Columna(3), std::out_of_range);
    auto fila = form.Get_Datos().Get_Fila(0);
    EXPECT_EQ(fila.Count(), 2);
    EXPECT_EQ(fila.Get_Col(1), QStringLiteral("y"));
    fila.Insert(1, "m");
    fila.Add("z");
    EXPECT_EQ(fila.Get_Col(1), QStringLiteral("m"));
    EXPECT_EQ(fila.Get_Col(3), QStringLiteral("z"));
    EXPECT_EQ(form.Get_Datos().Add().Count(), 0);
    EXPECT_EQ(form.Get_Datos().Count(), 2);
    config.Set_Duplicados("S");
    EXPECT_EQ(config.Get_Duplicados(), QStringLiteral("S"));

    QDomDocument altre;
    ASSERT_TRUE(altre.setContent(QByteArray("<solicitud/>")));
    EXPECT_THROW(UXMLseleccion::GetForm(altre), std::runtime_error);
}

TEST(Fseleccion, LoadsColumnsWidthsSearchBarShadingAndBlanks) {
    MessageRecorder rec;
    TFseleccion dlg;
    dlg.CargarListaDesdeDatos(llistaProva());
    TStringAlignGrid& g = *dlg.StringGrid1;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Llista de prova"));
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Rows(0), (QStringList{"Codi", "Grup", "Descripció", "Clau", ""}));
    EXPECT_EQ((QList<int>{g.ColWidths(0), g.ColWidths(1), g.ColWidths(2), g.ColWidths(3)}), (QList<int>{60, 0, 300, 40}));
    EXPECT_EQ(dlg.width(), 60 + 300 + 40 + 25);
    EXPECT_EQ(dlg.ColumnasExportadas, (QList<int>{0, 3}));
    EXPECT_EQ(dlg.ColumnasBusqueda, (QList<int>{0, 2}));
    EXPECT_EQ(dlg.Valores.size(), 2);
    // Cells beyond the columns are ignored, missing ones stay empty.
    EXPECT_EQ(g.Cells(4, 3), QString());
    EXPECT_EQ(g.Cells(3, 4), QString());
    // Two search columns: the choice between them.
    EXPECT_FALSE(dlg.Panel1->isHidden());
    EXPECT_FALSE(dlg.a1->isHidden());
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Codi:"));
    EXPECT_EQ(dlg.a1->text(), QStringLiteral("Per Codi"));
    EXPECT_EQ(dlg.a2->text(), QStringLiteral("Per Descripció"));
    EXPECT_LT(dlg.Label1->x(), dlg.abuscar->x());
    EXPECT_EQ(dlg.abuscar->x() + dlg.abuscar->width() + 8, dlg.a1->x());
    EXPECT_EQ(dlg.a1->x() + dlg.a1->width() + 4, dlg.a2->x());
    EXPECT_EQ(dlg.aceptar->text(), QStringLiteral("&Accepta"));
    EXPECT_LT(dlg.ActionToolBar1->x() + dlg.ActionToolBar1->width(), dlg.ActionToolBar2->x());
    // duplicados "N": a row that starts a code is cream, its continuation white.
    EXPECT_EQ(g.CellColor(0, 1), kCrema);
    EXPECT_EQ(g.CellColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(g.CellColor(0, 3), kCrema);
    EXPECT_EQ(g.CellColor(0, 4), kCrema);
    EXPECT_TRUE(rec.shown().empty());

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    g.SetRow(4);
    EXPECT_TRUE(showsText(g, 0, 1));
    EXPECT_FALSE(showsText(g, 0, 2));  // the repeated code is left blank
    EXPECT_TRUE(showsText(g, 2, 2));
    EXPECT_TRUE(showsText(g, 0, 3));

    // Choosing the second search column shades by row number and goes to the first row.
    QTest::mouseClick(dlg.a2, Qt::LeftButton);
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Descripció:"));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.CellColor(0, 1), QColor(Qt::white));
    EXPECT_EQ(g.CellColor(0, 2), kCrema);
    // Typing selects the first row whose chosen search column begins with the text.
    QTest::keyClicks(dlg.abuscar, "mi");
    EXPECT_EQ(g.Row(), 3);
}

// A damaged list's widths stay within reach: no overflow of the width sum, no endless dialog.
TEST(Fseleccion, HugeAndNegativeWidthsAreBounded) {
    for (const char* t : {"2147483647", "-2147483648"}) {
        TFseleccion dlg;
        dlg.CargarListaDesdeDatos(llistaProva("cat", "N", QString::fromLatin1(t)));
        const int esperado = t[0] == '-' ? 0 : 4000;
        EXPECT_EQ(dlg.StringGrid1->ColWidths(3), esperado) << t;
        EXPECT_EQ(dlg.width(), 60 + 300 + esperado + 25) << t;
    }
}

TEST(Fseleccion, SearchBarVariantsLanguagesAndBadWidth) {
    struct Case {
        QString busqueda;
        bool bar;
        bool choice;
    };
    for (const Case& c : {Case{"N", false, false}, Case{"S", true, false}}) {
        QByteArray xml = llistaProva("es", "S");
        // Only the first column's search flag is varied; the third one is switched off.
        xml.replace("<busqueda>S</busqueda><oculto>n</oculto>", "<busqueda>N</busqueda><oculto>n</oculto>");
        xml.replace("<busqueda>s</busqueda>", "<busqueda>" + c.busqueda.toLatin1() + "</busqueda>");
        TFseleccion dlg;
        dlg.CargarListaDesdeDatos(xml);
        EXPECT_EQ(!dlg.Panel1->isHidden(), c.bar);
        EXPECT_EQ(!dlg.a1->isHidden() && !dlg.Panel1->isHidden(), c.choice);
        EXPECT_EQ(dlg.aceptar->text(), QStringLiteral("&Aceptar"));
        EXPECT_EQ(dlg.cancelar->text(), QStringLiteral("&Cancelar"));
        if (c.bar) {
            EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Codi:"));
            EXPECT_EQ(dlg.Label1->x() + dlg.Label1->width() + 4, dlg.abuscar->x());
            const int centre = (dlg.Label1->x() + dlg.abuscar->x() + dlg.abuscar->width()) / 2;
            EXPECT_NEAR(centre, dlg.width() / 2, 3);  // the bar spans the dialog
        }
        // duplicados "S": shaded by row number.
        EXPECT_EQ(dlg.StringGrid1->CellColor(0, 1), QColor(Qt::white));
        EXPECT_EQ(dlg.StringGrid1->CellColor(0, 2), kCrema);
    }
    {
        TFseleccion dlg;
        dlg.CargarListaDesdeDatos(llistaProva("en"));
        EXPECT_EQ(dlg.aceptar->text(), QStringLiteral("&Accepta"));  // its own captions stay
        EXPECT_EQ(dlg.a1->text(), QString());
    }
    // A visible column whose width is no integer: the error's text, and what loaded before it stays.
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    TFseleccion dlg;
    dlg.CargarListaDesdeDatos(llistaProva("cat", "N", "ample"));
    ASSERT_EQ(rec.texts(), QStringList{"'ample' no és un valor enter vàlid."});
    EXPECT_EQ(dlg.StringGrid1->Cells(2, 0), QStringLiteral("Descripció"));
    EXPECT_EQ(dlg.StringGrid1->ColWidths(2), 300);
    EXPECT_EQ(dlg.ColumnasExportadas, QList<int>{0});
    // A document that is no pick list, or no XML at all, is reported the same way.
    rec.answer(plat::MsgResult::Ok);
    rec.answer(plat::MsgResult::Ok);
    TFseleccion d2;
    d2.CargarListaDesdeDatos("<solicitud/>");
    d2.CargarListaDesdeDatos("<form><config>");
    ASSERT_EQ(rec.shown().size(), 3u);
    EXPECT_TRUE(rec.texts()[2].startsWith("La llista de selecció no és un document XML vàlid"));
    rec.answer(plat::MsgResult::Ok);
    d2.CargarLista("/no/hi/es/TipoEmpresa.xml");
    EXPECT_EQ(rec.texts().value(3), QStringLiteral("No es pot obrir el fitxer \"/no/hi/es/TipoEmpresa.xml\"."));
    // A list nested far too deep is refused before it is parsed.
    rec.answer(plat::MsgResult::Ok);
    d2.CargarListaDesdeDatos("<form>" + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</form>");
    EXPECT_EQ(rec.texts().value(4), QStringLiteral("El document XML té més de 256 nivells d'elements imbricats."));
}

TEST(Fseleccion, FiltrarKeepsWholeMatchingRows) {
    TFseleccion dlg;
    dlg.CargarListaDesdeDatos(llistaProva());
    TStringAlignGrid& g = *dlg.StringGrid1;
    EXPECT_FALSE(dlg.Filtrar("g1"));
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Rows(1), (QStringList{"A1", "g1", "Agricultura", "k1", ""}));
    EXPECT_EQ(g.Rows(2), (QStringList{"A1", "g1", "Ramaderia", "k2", ""}));
    EXPECT_EQ(g.Rows(3), (QStringList{"c3", "g1", "Indústria", "", ""}));
    EXPECT_TRUE(dlg.Filtrar("cap"));
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("Agricultura"));
}

TEST(Fseleccion, PickingThroughTheSharedProtocol) {
    TempProgramFolder folder;
    folder.write("Llistats/prova.bd", TCrypto().EncriptarStream(llistaProva()));
    const QString xmlCopy = folder.file("Llistats/prova.xml");

    struct Case {
        QString current;
        Qt::CaseSensitivity cs;
        int expectRow;
        int chooseRow;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"C3", Qt::CaseInsensitive, 4, 4, QString("c3")},  // found ignoring case
        {"C3", Qt::CaseSensitive, 1, 3, QString("B2")},    // exact: not found, first row stays
        {"A1", Qt::CaseSensitive, 1, 1, QString("A1")},
    };
    for (const Case& c : cases) {
        ModalDriver modal;
        modal.then([&](QDialog* d) {
            auto* s = qobject_cast<TFseleccion*>(d);
            ASSERT_TRUE(s);
            EXPECT_EQ(s->parent(), nullptr);
            EXPECT_EQ(s->height(), 500);
            EXPECT_EQ(s->StringGrid1->Row(), c.expectRow);
            EXPECT_EQ(s->focusWidget(), s->abuscar);
            s->StringGrid1->SetRow(c.chooseRow);
            s->StringGrid1->setFocus();
            QTest::keyClick(s->StringGrid1, Qt::Key_Return);
        });
        const TResultadoSeleccion r = SeleccionarDeLista(nullptr, "prova", c.current, 500, c.cs);
        EXPECT_TRUE(r.aceptado);
        EXPECT_EQ(r.valor, c.value);
        EXPECT_EQ(modal.count(), 1);
    }
    // "(vacio)" in a returned column is returned empty.
    {
        ModalDriver modal;
        modal.then([](QDialog* d) {
            auto* s = static_cast<TFseleccion*>(d);
            // The first row is the grid's current cell from the start: two steps down reach row 3.
            EXPECT_EQ(s->StringGrid1->currentRow(), 0);
            QTest::keyClick(s->StringGrid1, Qt::Key_Down);
            QTest::keyClick(s->StringGrid1, Qt::Key_Down);
            EXPECT_EQ(s->StringGrid1->Row(), 3);
            s->aceptar->trigger();
            EXPECT_EQ(s->Valores, (QStringList{"B2", ""}));
        });
        EXPECT_EQ(SeleccionarDeLista(nullptr, "prova", {}, 300).valor, QString("B2"));
    }
    // Cancel returns nothing; a group without rows shows no dialog; a missing list shows nothing.
    {
        ModalDriver modal;
        modal.then([](QDialog* d) { static_cast<TFseleccion*>(d)->cancelar->trigger(); });
        const auto r = SeleccionarDeLista(nullptr, "prova", {}, 500);
        EXPECT_FALSE(r.aceptado);
        EXPECT_FALSE(r.valor);
        const auto g = SeleccionarDeLista(nullptr, "prova", {}, 300, Qt::CaseSensitive, QString("res"));
        EXPECT_TRUE(g.grupoVacio);
        EXPECT_EQ(modal.count(), 1);
        EXPECT_TRUE(SeleccionarDeLista(nullptr, "no_hi_es", {}, 500).error);
    }
    // No plain copy of the list is left (or made) in the lists folder.
    EXPECT_FALSE(QFile::exists(xmlCopy));
    EXPECT_EQ(listas_prueba::FicherosDeListados(folder), QStringList{"prova.bd"});
}

TEST(GridCopia, CopiesATableAndLoadsTheExpenseListOfTheScope) {
    TempProgramFolder folder;
    listas_prueba::EscribirListado(
        folder, "Tiporecerca",
        listas_prueba::Lineas({"Codi\tTipus despesa", "R\tRecerca industrial", "D\tDesenvolupament experimental"}));
    listas_prueba::EscribirListado(
        folder, "Tiporecerca_materia",
        listas_prueba::Lineas({"Codi\tTipus despesa", "I\tInnovació en matèria de processos i organització"}));

    TStringAlignGrid act;
    act.SetColCount(4);
    act.SetRowCount(4);
    act.SetRows(0, {"Núm.", "Activitat", "Inici", "Fi", "ID"});
    act.SetRows(1, {"1", "Disseny", "01/01/2019", "", "1"});
    act.SetRows(2, {"2", "Prototip", "", "", "2"});
    act.SetRows(3, {"3", "Validació", "", "", "3"});

    {
        TFGridCopia p;
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Dades del personal intern que participen al projecte"));
        EXPECT_EQ(p.StringGrid1->ColWidths(0), 717);
        p.CopiarGrid(&act, 2);
        EXPECT_EQ(p.StringGrid1->ColWidths(0), 620);
        EXPECT_EQ(p.StringGrid1->ColCount(), 1);  // only the first column shows
        EXPECT_EQ(p.StringGrid1->RowCount(), 4);
        EXPECT_EQ(p.StringGrid1->Cells(0, 0), QStringLiteral("Núm."));
        EXPECT_EQ(p.StringGrid1->Cells(1, 3), QStringLiteral("Validació"));
        EXPECT_EQ(p.StringGrid1->Cells(2, 1), QString());
        p.StringGrid1->SetColCount(2);
        QMainWindow main;
        main.setGeometry(40, 30, 1000, 700);
        main.show();
        VentanaPrincipalFalsa principal;
        principal.ventana = &main;
        ModalDriver modal;
        modal.then([&main](QDialog* d) {
            auto* g = static_cast<TFGridCopia*>(d);
            EXPECT_EQ(g->focusWidget(), g->StringGrid1);
            EXPECT_LE((g->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
            QTest::keyClick(g->StringGrid1, Qt::Key_Down);  // from the first row, current from the start
            g->aceptar->trigger();
        });
        ASSERT_EQ(plat::execModal(&p), QDialog::Accepted);
        EXPECT_EQ(p.CodigoElegido, QStringLiteral("2"));
        EXPECT_EQ(p.TextoElegido, QStringLiteral("Prototip"));
        EXPECT_EQ(p.FilaElegida, 2);  // the row of the source table

        // Enter and a double click accept the row they are on; cancel closes without a choice.
        struct Way {
            std::function<void(TStringAlignGrid*)> act;
            int result;
            QString code;
        };
        const Way ways[] = {
            {[](TStringAlignGrid* g) {
                 g->SetRow(3);
                 QTest::keyClick(g, Qt::Key_Return);
             },
             QDialog::Accepted, "3"},
            {[](TStringAlignGrid* g) { QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(1, 1).center()); },
             QDialog::Accepted, "1"},
            {[&p](TStringAlignGrid*) { p.cancelar->trigger(); }, QDialog::Rejected, "1"},
        };
        for (const Way& w : ways) {
            modal.then([&w](QDialog* d) { w.act(static_cast<TFGridCopia*>(d)->StringGrid1); });
            EXPECT_EQ(plat::execModal(&p), w.result);
            EXPECT_EQ(p.CodigoElegido, w.code);
        }
    }
    struct Case {
        QString scope;
        QStringList codes;
    };
    for (const Case& c : {Case{"Projecte col·laboratiu de recerca", {"R", "D"}},
                          Case{"Innovació en MATÈRIA de processos", {"I"}}, Case{"innovació en matèria", {"I"}}}) {
        TFGridCopia p;
        p.CopiarGrid(&act, 2);
        p.CargarTiposDespesa(Owner(c.scope));
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Tipus despesa"));
        const TStringAlignGrid& g = *p.StringGrid1;
        EXPECT_EQ(g.Rows(0), (QStringList{"Codi", "Tipus despesa", ""}));
        EXPECT_EQ((QList<int>{g.ColWidths(0), g.ColWidths(1)}), (QList<int>{50, 390}));
        QStringList codes;
        for (int r = 1; r < g.RowCount(); ++r) codes << g.Cells(0, r);
        EXPECT_EQ(codes, c.codes) << c.scope.toStdString();
        EXPECT_GE(g.RowHeights(1), 2 + QFontMetrics(QFont("Courier New", 8)).height() - 2);
    }
    // Long descriptions make taller rows, and so does a code that wraps in the 40 pixels its
    // column leaves for text.
    ASSERT_GT(QFontMetrics(pintar_listas::FuenteDatos()).horizontalAdvance("R (ane)"), 40);
    listas_prueba::EscribirListado(
        folder, "Tiporecerca",
        listas_prueba::Lineas({"Codi\tTipus despesa", "R\tcurt", "D\t" + QString("paraula ").repeated(30), "R (ane)\tcurt"}));
    {
        TFGridCopia p;
        p.CargarTiposDespesa(Owner(""));
        EXPECT_GT(p.StringGrid1->RowHeights(2), p.StringGrid1->RowHeights(1));
        EXPECT_GT(p.StringGrid1->RowHeights(3), p.StringGrid1->RowHeights(1));
    }
    // An empty or missing list: an error for the caller, and no copied activity left to choose.
    listas_prueba::EscribirListado(folder, "Tiporecerca", listas_prueba::Lineas({"Codi\tTipus despesa"}));
    QFile::remove(folder.file("Llistats/Tiporecerca_materia.bd"));
    for (const QString& scope : {QString("recerca"), QString("matèria")}) {
        TFGridCopia p;
        p.CopiarGrid(&act, 2);
        p.StringGrid1->SetColCount(2);
        if (scope == "recerca") EXPECT_THROW(p.CargarTiposDespesa(Owner(scope)), std::runtime_error);
        else EXPECT_THROW(p.CargarTiposDespesa(Owner(scope)), EErrorListado);
        EXPECT_EQ(p.StringGrid1->RowCount(), 2);
        EXPECT_EQ(p.StringGrid1->Rows(1), (QStringList{"", "", ""}));
        p.Aceptar();
        EXPECT_EQ(p.CodigoElegido, QString());
        EXPECT_EQ(p.TextoElegido, QString());
    }
    EXPECT_EQ(listas_prueba::FicherosDeListados(folder), QStringList{"Tiporecerca.bd"});
}

TEST(ShippedPickLists, EachDeciphersToAWellFormedListWithTheExpectedContent) {
    const QString dir = QStringLiteral(ZERIVA_BIN_DIR) + "/Llistats/";
    QHash<QString, QStringList> firstColumns;
    QHash<QString, QStringList> secondColumns;
    for (const QString& name :
         QStringList{"TipoEmpresa", "TipusProjecte", "sectors", "Tecnologies", "dimensio", "tipuajutminimis"}) {
        const QByteArray container = readFile(dir + name + ".bd");
        ASSERT_FALSE(container.isEmpty()) << name.toStdString();
        const QByteArray plain = referenceDecipher(container);
        EXPECT_TRUE(plain.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << name.toStdString();
        EXPECT_FALSE(plain.contains("\xC3\xA0")) << "UTF-8 bytes in a Latin-1 list: " << name.toStdString();
        QDomDocument doc;
        QString msg;
        ASSERT_TRUE(doc.setContent(plain, &msg)) << name.toStdString() << ": " << msg.toStdString();
        const auto form = UXMLseleccion::GetForm(doc);
        EXPECT_EQ(form.Get_Config().Get_Idioma(), QStringLiteral("cat"));
        const int ncol = form.Get_Config().Get_Columnas().Count();
        ASSERT_GE(ncol, 1);
        const auto datos = form.Get_Datos();
        ASSERT_GE(datos.Count(), 2) << name.toStdString();
        for (int i = 0; i < datos.Count(); ++i) {
            EXPECT_EQ(datos.Get_Fila(i).Count(), ncol) << name.toStdString();
            firstColumns[name] << datos.Get_Fila(i).Get_Col(0);
            if (ncol > 1) secondColumns[name] << datos.Get_Fila(i).Get_Col(1);
        }
        // Each loads into the dialog without a message and returns its first column.
        MessageRecorder rec;
        TFseleccion dlg;
        dlg.CargarListaDesdeDatos(plain);
        EXPECT_TRUE(rec.shown().empty()) << name.toStdString();
        EXPECT_EQ(dlg.ColumnasExportadas.value(0, -1), 0) << name.toStdString();
    }
    for (const QString& t : QStringList{"Agrupació amb personalitat jurídica pròpia (Constituïda)",
                                        "Agrupació amb personalitat jurídica pròpia (en fase constitució)",
                                        "Acord contractual sense personalitat jurídica pròpia (Formalitzat)",
                                        "Acord contractual sense personalitat jurídica pròpia (en fase formalització)"})
        EXPECT_TRUE(firstColumns["TipoEmpresa"].contains(t)) << t.toStdString();
    // One research type and one process-innovation type, told apart by "recerca" and "matèria".
    const QStringList types = firstColumns["TipusProjecte"];
    ASSERT_EQ(types.size(), 2);
    EXPECT_TRUE(types[0].contains("recerca", Qt::CaseInsensitive) && !types[0].contains("matèria", Qt::CaseInsensitive));
    EXPECT_TRUE(types[1].contains("matèria", Qt::CaseInsensitive) && !types[1].contains("recerca", Qt::CaseInsensitive));
    EXPECT_EQ(ListaTiposDespesa(types[1]), QStringLiteral("Tiporecerca_materia"));
    EXPECT_EQ(ListaTiposDespesa(types[0]), QStringLiteral("Tiporecerca"));
    // The sub-sectors are grouped by exactly those types.
    const QStringList groups = secondColumns["sectors"];
    EXPECT_EQ(QSet<QString>(groups.begin(), groups.end()), QSet<QString>(types.begin(), types.end()));

    // Each "(ane)" type is its base type in the non-economic activities of a research organisation.
    const QString ane = QStringLiteral(" en activitats de naturalesa no econòmica (ane) d'un organisme d'investigació");
    struct Expense {
        QString name;
        QStringList codes;
    };
    for (const Expense& e : {Expense{"Tiporecerca", {"R", "D", "I", "R (ane)", "D (ane)", "I (ane)"}},
                             Expense{"Tiporecerca_materia", {"I", "I (ane)"}}}) {
        const QByteArray plain = referenceDecipher(readFile(dir + e.name + ".bd"));
        ASSERT_FALSE(plain.isEmpty()) << e.name.toStdString();
        EXPECT_TRUE(plain.endsWith("\r\n"));
        EXPECT_EQ(plain.count("\r\n"), plain.count('\n'));  // every line ends in CR LF
        const QString text = plat::fromCp1252(plain);
        EXPECT_EQ(plat::toCp1252(text), plain);
        QStringList lines = text.split("\r\n");
        lines.removeLast();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("Codi\tTipus despesa"));
        QStringList codes;
        QHash<QString, QString> descriptions;
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList f = lines[i].split('\t');
            ASSERT_EQ(f.size(), 2) << lines[i].toStdString();
            EXPECT_FALSE(f[1].trimmed().isEmpty());
            codes << f[0];
            descriptions[f[0]] = f[1];
        }
        EXPECT_EQ(codes, e.codes);
        for (const QString& code : codes) {
            if (code.endsWith(" (ane)")) {
                EXPECT_EQ(descriptions[code], descriptions[code.chopped(6)] + ane) << code.toStdString();
            }
        }
    }
    EXPECT_TRUE(plat::fromCp1252(referenceDecipher(readFile(dir + "Tiporecerca_materia.bd"))).contains("Innovació en matèria"));
}

namespace {

// The dialog run modal, `teclas` driving it once it is the active window (offscreen, being shown
// does not activate it, and the keyboard's focus needs an active window); what the dialog returns.
int EjecutarActivo(TFseleccion& dlg, const std::function<void()>& teclas) {
    ModalDriver modal;
    modal.then([&](QDialog* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        teclas();
    });
    return plat::execModal(&dlg);
}

}  // namespace

// Tab runs from the search field to the list, the chosen search option (the arrow keys choose the
// other) and both buttons, also on a desktop that asks Tab to go through text fields only; Enter in
// the search field takes the chosen row.
TEST(Fseleccion, TabReachesEveryControlAndEnterInTheSearchTakesTheRow) {
    TabSoloEnTextos escritorio;
    TFseleccion dlg;
    dlg.CargarListaDesdeDatos(llistaProva());
    const int resultado = EjecutarActivo(dlg, [&] {
        QStringList ciclo;
        QWidget* inicio = QApplication::focusWidget();
        for (QWidget* w = inicio; w && ciclo.size() < 12;) {
            auto* b = qobject_cast<QToolButton*>(w);
            ciclo << (b && b->defaultAction() ? b->defaultAction()->objectName() : w->objectName());
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            if (w == inicio) break;
        }
        EXPECT_EQ(ciclo, (QStringList{"abuscar", "StringGrid1", "a1", "aceptar", "cancelar"}));
        dlg.abuscar->setFocus();
        QTest::keyClicks(dlg.abuscar, "B");
        QTest::keyClick(dlg.abuscar, Qt::Key_Return);
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(dlg.Valores.value(0), "B2");
}

// Down in the search field moves the keyboard into the list, on the row the search chose (the
// selection does not move on); Enter there takes it.
TEST(Fseleccion, DownInTheSearchMovesIntoTheListOnTheChosenRow) {
    TFseleccion dlg;
    dlg.CargarListaDesdeDatos(llistaProva());
    const int resultado = EjecutarActivo(dlg, [&] {
        dlg.abuscar->setFocus();
        QTest::keyClicks(dlg.abuscar, "B");
        const int elegida = dlg.StringGrid1->Row();
        QTest::keyClick(dlg.abuscar, Qt::Key_Down);
        EXPECT_TRUE(dlg.StringGrid1->hasFocus());
        EXPECT_EQ(dlg.StringGrid1->Row(), elegida);
        QTest::keyClick(dlg.StringGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(dlg.Valores.value(0), "B2");
}
