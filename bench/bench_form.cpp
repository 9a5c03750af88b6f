// The application form's long steps on a full application (every field filled, every table of the
// form 20 rows long): creating the form and opening the application, one save, one unchanged check.
// Beside them, the cost of creating as many bare Qt edits and labels on one page, the floor any form
// of this size pays.
#include "common/FicheroDatos.h"
#include "form/UZEMVO.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "platform/TStringAlignGrid.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kNombre = QStringLiteral("completa");

// A temporary program folder holding one full application, made once for the whole run.
struct TEntorno {
    QTemporaryDir dir;
    int campos = 0;  // field controls of the form and of its participant frame
    int grids = 0;   // their tables

    TEntorno() {
        plat::setProgramFolder(dir.path());
        // The field rules may speak while the filled fields load: every box is answered, every
        // dialog closed, so the figures measure the form and never wait for a user.
        plat::setMessageResponder([](const plat::MsgRequest& r) {
            return r.buttons == plat::MsgButtons::Ok ? plat::MsgResult::Ok : plat::MsgResult::Yes;
        });
        plat::setModalHook([](QDialog* d) { d->reject(); });
        QDir().mkpath(dir.path() + QStringLiteral("/Sol·licituds/") + kNombre);
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
        // The full application is written straight into the document, from the form's own registry.
        const TXMLDatosType datos = raiz.Get_Datos();
        const TXMLCamposType campos = datos.Get_Campos();
        const TXMLTablasType tablas = datos.Get_Tablas();
        TFZEMVO f;
        int n = 0;
        for (QObject* o : f.Componentes().Lista()) {
            QString v;
            if (o->objectName() == QLatin1String("soldiaf") || o->objectName() == QLatin1String("solmesf")) {
                // The date of the declaration is a real date, the month as its picker writes it.
                v = o->objectName() == QLatin1String("soldiaf") ? QStringLiteral("15") : QStringLiteral("Gener");
            } else if (auto* e = qobject_cast<TPBEditEx*>(o)) {
                const int max = e->LongitudMaxima();
                // Amount fields (right-aligned) hold amounts, as the totals read them back.
                v = e->alignment() & Qt::AlignRight ? QStringLiteral("1.234,56")
                    : max > 0 && max <= 4           ? QString::number(n % 10 + 10).left(max)
                                          : (QStringLiteral("Valor %1 ").arg(n) + o->objectName()).left(max > 0 ? max : 60);
            } else if (qobject_cast<TMemoEx*>(o)) {
                v = QStringLiteral("Valor %1\r\nsegona línia").arg(n);
            } else if (qobject_cast<TCheckBoxEx*>(o)) {
                v = QStringLiteral("S");
            } else if (auto* c = qobject_cast<TComboBoxExt*>(o)) {
                v = c->count() > 0 ? QStringLiteral("0") : QStringLiteral("-1");
            } else if (auto* g = qobject_cast<TStringAlignGrid*>(o)) {
                if (o->objectName() == QLatin1String("empresaspp") || o->objectName() == QLatin1String("mem2_8")) continue;
                ++grids;
                const TXMLTablaType t = tablas.Add();
                t.Set_Id(o->objectName());
                const TXMLFilasType filas = t.Get_Filas();
                for (int r = 1; r <= 21; ++r) {
                    const TXMLFilaType fila = filas.Add();
                    for (int col = 0; col <= g->ColCount(); ++col)
                        fila.Add(r <= 20 && col < g->ColCount() ? QStringLiteral("%1,%2").arg(r).arg(col) : QString());
                }
                continue;
            } else {
                continue;
            }
            ++n;
            const TXMLCampoType campo = campos.Add();
            campo.Set_Nombre(o->objectName());
            campo.Set_Valor(v);
            ++this->campos;
        }
        // The participant frame is part of the form's window: its fields count in the reference too.
        for (QObject* o : f.Componentes().Lista())
            if (auto* frame = dynamic_cast<IFrameComponentes*>(o)) {
                for (QObject* c : frame->ComponentesFrame().Lista()) {
                    if (qobject_cast<TPBEditEx*>(c) || qobject_cast<TMemoEx*>(c) || qobject_cast<TCheckBoxEx*>(c) ||
                        qobject_cast<TComboBoxExt*>(c))
                        ++this->campos;
                    else if (qobject_cast<TStringAlignGrid*>(c)) ++grids;
                }
            }
        datos.Get_Anexos();
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
    }
};

TEntorno& Entorno() {
    static TEntorno e;
    return e;
}

// Creation and open only: freeing the form is left out of the figure, as it is of the references.
void BM_FormularioCrearYAbrir(benchmark::State& st) {
    Entorno();
    for (auto _ : st) {
        auto f = std::make_unique<TFZEMVO>();
        f->AbrirSolicitud(kNombre);
        benchmark::DoNotOptimize(f.get());
        st.PauseTiming();
        f.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_FormularioCrearYAbrir)->Unit(benchmark::kMillisecond);

void BM_FormularioGuardar(benchmark::State& st) {
    Entorno();
    TFZEMVO f;
    f.AbrirSolicitud(kNombre);
    for (auto _ : st) f.GuardarSolicitud();
}
BENCHMARK(BM_FormularioGuardar)->Unit(benchmark::kMillisecond);

void BM_FormularioSinCambios(benchmark::State& st) {
    Entorno();
    TFZEMVO f;
    f.AbrirSolicitud(kNombre);
    for (auto _ : st) benchmark::DoNotOptimize(f.SolicitudSinCambios());
}
BENCHMARK(BM_FormularioSinCambios)->Unit(benchmark::kMillisecond);

// The floor: as many bare edits as the form has fields, each with its label, created on one page
// and laid out.
void BM_QtDesnudoMismosControles(benchmark::State& st) {
    const int n = Entorno().campos;
    st.counters["campos"] = n;
    for (auto _ : st) {
        auto pagina = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(pagina.get());
        for (int i = 0; i < n; ++i) {
            auto* e = new QLineEdit(pagina.get());
            e->setObjectName(QStringLiteral("e%1").arg(i));
            auto* c = new QLabel(QStringLiteral("Camp %1").arg(i), pagina.get());
            c->setBuddy(e);
            l->addWidget(c);
            l->addWidget(e);
        }
        l->activate();
        benchmark::DoNotOptimize(pagina.get());
        st.PauseTiming();
        pagina.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_QtDesnudoMismosControles)->Unit(benchmark::kMillisecond);

// A second floor the form's tables add to the first: as many bare Qt tables as it has.
void BM_QtDesnudoMismasTablas(benchmark::State& st) {
    const int n = Entorno().grids;
    st.counters["tablas"] = n;
    for (auto _ : st) {
        auto pagina = std::make_unique<QWidget>();
        for (int i = 0; i < n; ++i) {
            auto* t = new QTableWidget(pagina.get());
            t->setColumnCount(8);
        }
        benchmark::DoNotOptimize(pagina.get());
        st.PauseTiming();
        pagina.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_QtDesnudoMismasTablas)->Unit(benchmark::kMillisecond);

}  // namespace
