// The shipped templates against the form and the participant frame, both ways: every placeholder
// names a control, a table cell or a marker, and every stored field and table is printed on some
// page, but for the few that are not printed, listed here with the reason.
#include "PrincipalZEMVOPrueba.h"
#include "common/UTCrypto.h"
#include "printout/ImpresionPaginas.h"
#include "form/UParticipantes.h"
#include "framework/UComponentes.h"
#include "framework/UTablaControles.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace {

// Stored, but on no page.
const QSet<QString> kNoImpresos = {
    // The applicant's minimis aid: the page set prints its totals but not its table.
    QStringLiteral("mem2_6"),
    // The other-aid page is copied for every participant that declares other aid, and a copy
    // receives only the participant's other-aid fields: a code label there would stay unfilled.
    QStringLiteral("codTAVEK_S_12"),
    // The participant's harassment measures table.
    QStringLiteral("mem2_9"),
    // The participant's validation status, kept by the form.
    QStringLiteral("validada"),
};
// Placeholders that name no control: the markers the page set fills itself.
const QSet<QString> kMarcas = {
    QStringLiteral("xmlexp"),          QStringLiteral("fitxempnum"),   QStringLiteral("inicio_act"),
    QStringLiteral("fin_act"),         QStringLiteral("inicio_aep"),   QStringLiteral("fin_aep"),
    QStringLiteral("inicio_personal"), QStringLiteral("fin_personal"),
};

struct PlantillasYFormulario : PrincipalZEMVO {
    void SetUp() override {
        carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
        AbrirPrincipal(false);
    }
};

struct TComponente {
    QString Nombre;
    bool Rejilla = false;
    int Columnas = 0;
    bool Guardado = false;
};

QList<TComponente> Componentes(const TComponentes& c, const TConstructorControles& ctl) {
    QList<TComponente> r;
    for (const TComponentes::TEntrada& e : c.Entradas()) {
        TComponente x{.Nombre = e.Componente->objectName()};
        if (auto* g = qobject_cast<TStringAlignGrid*>(e.Componente)) {
            x.Rejilla = true;
            x.Columnas = g->ColCount();
        }
        const TFilaControl* fila = ctl.Fila(e.Componente);
        // Stored and not one of the hidden work fields the rules keep.
        x.Guardado = e.Campo && !(e.Opciones & ocNoGuardar) && !(fila && (fila->Banderas & bfOculto));
        r << x;
    }
    return r;
}

TEST_F(PlantillasYFormulario, EveryPlaceholderIsAControlAndEveryStoredFieldIsPrinted) {
    TFZEMVO* f = CrearFZEMVO();
    ASSERT_TRUE(f);
    const QList<TComponente> form = Componentes(f->Componentes(), f->Controles());
    TFrame_empresas* fr = f->Participantes()->Frame();
    const QList<TComponente> frame = Componentes(fr->Componentes(), fr->Constructor());

    const QString dir = carpeta.path() + QStringLiteral("Plantillas/");
    QDir().mkpath(dir);
    for (int i = 0; i < kNumPlantillas; ++i)
        carpeta.copyFromBuild(QStringLiteral("Plantillas/") + StemPlantilla(TPlantilla(i)) + QStringLiteral(".bd"));
    const TTextosPlantillas textos = CargarPlantillas(dir);

    QSet<QString> validos = kMarcas;
    for (const TComponente& c : form + frame) {
        validos << c.Nombre;
        for (int k = 1; c.Rejilla && k <= c.Columnas; ++k) validos << c.Nombre + QLatin1Char('_') + QString::number(k);
    }
    QSet<QString> usados;
    static const QRegularExpression re(QStringLiteral("#([A-Za-z][A-Za-z0-9_]*)#"));
    for (int i = 0; i < kNumPlantillas; ++i)
        for (auto it = re.globalMatch(textos[i]); it.hasNext();) {
            const QString n = it.next().captured(1);
            usados << n;
            EXPECT_TRUE(validos.contains(n)) << StemPlantilla(TPlantilla(i)).toStdString() << ": #" << n.toStdString() << "#";
        }

    const auto impreso = [&usados](const TComponente& c) {
        QString n = c.Nombre;
        // The participant's other aid prints under the applicant's table names.
        if (n.startsWith(QLatin1String("mem2_7")) && !usados.contains(n + QStringLiteral("_1")))
            n.replace(0, 6, QStringLiteral("mem2_5"));
        return c.Rejilla ? usados.contains(n + QStringLiteral("_1")) || usados.contains(QStringLiteral("inicio_") + n)
                         : usados.contains(n);
    };
    for (const TComponente& c : form)
        if (c.Guardado && !kNoImpresos.contains(c.Nombre)) {
            EXPECT_TRUE(impreso(c)) << "form: " << c.Nombre.toStdString();
        }
    for (const TComponente& c : frame)
        if (c.Guardado && !kNoImpresos.contains(c.Nombre)) {
            EXPECT_TRUE(impreso(c)) << "frame: " << c.Nombre.toStdString();
        }
    delete f;
}

}  // namespace
