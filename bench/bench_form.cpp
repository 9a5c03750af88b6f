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
#include "platform/ProgramFolder.h"
#include "platform/TStringAlignGrid.h"

#include <QApplication>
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
    int campos = 0;  // field controls of the form
    int grids = 0;

    TEntorno() {
        plat::setProgramFolder(dir.path());
        QDir().mkpath(dir.path() + QStringLiteral("/Sol·licituds/") + kNombre);
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
        TFZEMVO f;
        f.AbrirSolicitud(kNombre);
        int n = 0;
        for (QObject* o : f.Componentes().Lista()) {
            const QString v = QStringLiteral("Valor %1 de ").arg(++n) + o->objectName();
            if (auto* e = qobject_cast<TPBEditEx*>(o)) e->setText(v.left(e->LongitudMaxima() > 0 ? e->LongitudMaxima() : 60));
            else if (auto* m = qobject_cast<TMemoEx*>(o)) m->SetText(v + QStringLiteral("\r\nsegona línia"));
            else if (auto* b = qobject_cast<TCheckBoxEx*>(o)) b->setChecked(true);
            else if (auto* c = qobject_cast<TComboBoxExt*>(o)) c->setCurrentIndex(c->count() > 0 ? 0 : -1);
            else if (auto* g = qobject_cast<TStringAlignGrid*>(o)) {
                ++grids;
                g->SetRowCount(21);
                for (int r = 1; r <= 20; ++r)
                    for (int col = 0; col < g->ColCount(); ++col) g->SetCells(col, r, QStringLiteral("%1,%2").arg(r).arg(col));
                continue;
            } else {
                continue;
            }
            ++campos;
        }
        f.GuardarSolicitud();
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
