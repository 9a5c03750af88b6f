// Growth of the application data document, the pick lists and the component registry with their
// size: each case reports its cost per field, row or control ("por_campo", "por_fila",
// "por_control", in seconds), so the figures at 16,000 can be set beside those at 1,000; linear
// growth keeps them level. Beside them, Qt's own DOM parse of the same document text.
#include "Desnudos.h"
#include "common/FicheroDatos.h"
#include "common/UTCrypto.h"
#include "framework/PBEditEx.h"
#include "framework/UEnlace.h"
#include "framework/UFSolicitud.h"
#include "platform/ProgramFolder.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFseleccion.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A program folder of its own for the data files the cases write.
class Carpeta {
public:
    Carpeta() {
        QDir().mkpath(dir_.path() + QStringLiteral("/Sol·licituds"));
        plat::setProgramFolder(dir_.path());
    }
    ~Carpeta() { plat::setProgramFolder(QString()); }

private:
    QTemporaryDir dir_;
};

benchmark::Counter porUnidad(double n) {
    return benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A form of n fields: edits mostly, every tenth a check box, and a grid of four columns and ten
// rows for every hundred fields (a grid stands for ten fields).
class FormBanco : public TFSolicitud {
public:
    explicit FormBanco(int n) {
        for (int i = 0; i < n; ++i) {
            const QString nombre = QStringLiteral("camp%1").arg(i);
            if (i % 100 == 99) {
                auto* g = CrearComponente<TStringAlignGrid>(this, nombre);
                g->SetColCount(4);
                g->SetRowCount(11);
                for (int r = 1; r < 11; ++r)
                    for (int c = 0; c <= 4; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(r).arg(c));
            } else if (i % 10 == 9) {
                CrearComponente<QCheckBox>(this, nombre)->setChecked(i % 20 == 19);
            } else {
                CrearComponente<TPBEditEx>(this, nombre)->setText(QStringLiteral("Valor número %1 de l'empresa").arg(i));
            }
        }
    }
    void Guardar() { GuardarSolicitudEnFichero(); }
};

// A participant frame's fields: their own registry, bound to an annex.
struct FrameBanco {
    QWidget w;
    TComponentes comps;
    explicit FrameBanco(int n) {
        for (int i = 0; i < n; ++i) {
            auto* e = new TPBEditEx(&w);
            e->setObjectName(QStringLiteral("fr%1").arg(i));
            e->setText(QStringLiteral("Participant %1").arg(i));
            comps.Registrar(e);
        }
    }
};

void escribirSolicitud(int campos, int anexos, int camposAnexo, const QString& nombre = QStringLiteral("banc")) {
    QDomDocument doc = DocumentoVacio();
    EscribirCabeceraNueva(GetSolicitud(doc));
    GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
    FormBanco f(campos);
    f.AbrirSolicitud(nombre);
    const TXMLAnexosType a = f.Raiz().Get_Datos().Get_Anexos();
    FrameBanco frame(camposAnexo);
    for (int i = 0; i < anexos; ++i) {
        const TXMLAnexoType x = a.Add();
        x.Set_Id(QString::number(i + 1));
        enlace::GuardarCampos(frame.comps, x.Get_Datos_anexo().Get_Campos());
        enlace::GuardarTablas(frame.comps, x.Get_Datos_anexo().Get_Tablas());
    }
    f.Guardar();
}

void BM_AbrirSolicitud(benchmark::State& st) {
    Carpeta c;
    const int n = int(st.range(0));
    escribirSolicitud(n, 0, 0);
    FormBanco f(n);
    for (auto _ : st) f.AbrirSolicitud(QStringLiteral("banc"));
    st.counters["por_campo"] = porUnidad(n);
}

// The growth of the open, the save and Qt's DOM parse with the two sizes in turn: separate cases
// fall into different spells of a shared machine, which alone move their ratio by a factor of two.
// Each round takes the large application once and the small one as many times as it takes to come
// to as many fields, in one kind of step: our open and the bare floor's (plain Qt controls of the
// same kinds and names, filled from Qt's DOM parse of the same text), or our save, or Qt's parse
// alone. Every step is timed alone and each figure is the median of its steps, in µs per field.
struct TTamanyoAlternado {
    QString nombre;
    std::unique_ptr<FormBanco> form;
    bench::TDesnudos desnudos;
    QByteArray plano;
    QDomDocument documentoBase;
    std::vector<double> abrir, base, guardar, qt;

    explicit TTamanyoAlternado(int n) : nombre(QStringLiteral("banc%1").arg(n)) {
        escribirSolicitud(n, 0, 0, nombre);
        form = std::make_unique<FormBanco>(n);
        bench::TNombresControles nombres;
        for (int i = 0; i < n; ++i)
            (i % 100 == 99 ? nombres.tablas
             : i % 10 == 9 ? nombres.casillas
                           : nombres.edits)
                << QStringLiteral("camp%1").arg(i);
        desnudos = bench::CrearDesnudos(nombres);
        QFile fichero(RutaFicheroSolicitud(nombre));
        fichero.open(QIODevice::ReadOnly);
        plano = TCrypto().DesencriptarStream(fichero.readAll());
    }
    template <class F>
    static void Cronometrar(std::vector<double>& v, int n, int veces, F&& paso) {
        for (int i = 0; i < veces; ++i) {
            QElapsedTimer t;
            t.start();
            paso();
            v.push_back(double(t.nsecsElapsed()) / 1e3 / n);
        }
    }
    // The steps of one kind, "veces" of them: 0 the open and the floor's, 1 the save, 2 Qt's parse.
    void Medir(int paso, int n, int veces) {
        if (paso == 0) {
            Cronometrar(abrir, n, veces, [&] { form->AbrirSolicitud(nombre); });
            Cronometrar(base, n, veces, [&] {
                // As the form does, the document read before goes once the new one is loaded.
                QDomDocument doc;
                doc.setContent(plano);
                bench::LlenarDesnudos(desnudos, doc.documentElement().firstChildElement(QStringLiteral("datos")));
                std::swap(doc, documentoBase);
            });
        } else if (paso == 1) {
            Cronometrar(guardar, n, veces, [&] { form->Guardar(); });
        } else {
            Cronometrar(qt, n, veces, [&] {
                QDomDocument d;
                benchmark::DoNotOptimize(d.setContent(plano));
            });
        }
    }
};

void BM_Crecimiento_Alternado(benchmark::State& st) {
    constexpr int kPequenya = 1000, kGrande = 16000, kRondas = 11;
    Carpeta c;
    TTamanyoAlternado pequenya(kPequenya), grande(kGrande);
    // One kind of step at a time, so that each one's turns are all alike.
    for (auto _ : st)
        for (int paso = 0; paso < 3; ++paso)
            for (int r = 0; r < kRondas; ++r) {
                grande.Medir(paso, kGrande, 1);
                pequenya.Medir(paso, kPequenya, kGrande / kPequenya);
            }
    for (const auto& [t, n] : {std::pair{&pequenya, "1000"}, {&grande, "16000"}}) {
        st.counters[std::string("us_abrir_") + n] = bench::Mediana(t->abrir);
        st.counters[std::string("base_us_abrir_") + n] = bench::Mediana(t->base);
        st.counters[std::string("us_guardar_") + n] = bench::Mediana(t->guardar);
        st.counters[std::string("qt_us_analizar_") + n] = bench::Mediana(t->qt);
    }
}

void BM_GuardarSolicitud(benchmark::State& st) {
    Carpeta c;
    const int n = int(st.range(0));
    escribirSolicitud(n, 0, 0);
    FormBanco f(n);
    f.AbrirSolicitud(QStringLiteral("banc"));
    for (auto _ : st) f.Guardar();
    st.counters["por_campo"] = porUnidad(n);
}

// The full application: the form's 1,000 fields and eleven participants of 750, each annex loaded
// into (and stored from) the one frame in turn, as the form does.
void BM_SolicitudConAnexos(benchmark::State& st, bool guardar) {
    Carpeta c;
    constexpr int kForm = 1000, kAnexos = 11, kFrame = 750;
    escribirSolicitud(kForm, kAnexos, kFrame);
    FormBanco f(kForm);
    FrameBanco frame(kFrame);
    f.AbrirSolicitud(QStringLiteral("banc"));
    for (auto _ : st) {
        if (!guardar) f.AbrirSolicitud(QStringLiteral("banc"));
        const TXMLAnexosType a = f.Raiz().Get_Datos().Get_Anexos();
        for (const QDomElement& e : a.Items()) {
            const TXMLDatos_anexoType d = TXMLAnexoType(e).Get_Datos_anexo();
            if (guardar) {
                enlace::GuardarCampos(frame.comps, d.Get_Campos());
                enlace::GuardarTablas(frame.comps, d.Get_Tablas());
            } else {
                enlace::CargarCampos(frame.comps, d.Get_Campos());
                enlace::CargarTablas(frame.comps, d.Get_Tablas());
            }
        }
        if (guardar) f.Guardar();
    }
    st.counters["por_campo"] = porUnidad(kForm + kAnexos * kFrame);
}
void BM_AbrirSolicitudConAnexos(benchmark::State& st) { BM_SolicitudConAnexos(st, false); }
void BM_GuardarSolicitudConAnexos(benchmark::State& st) { BM_SolicitudConAnexos(st, true); }

// Qt's DOM parse of the same document text: the floor under any open.
void BM_Referencia_QDomParse(benchmark::State& st) {
    Carpeta c;
    const int n = int(st.range(0));
    escribirSolicitud(n, 0, 0);
    const QByteArray texto = TextoFichero(LeerSolicitud(QStringLiteral("banc")));
    for (auto _ : st) {
        QDomDocument d;
        benchmark::DoNotOptimize(d.setContent(texto));
    }
    st.counters["por_campo"] = porUnidad(n);
}

QByteArray llista(int filas) {
    QByteArray x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><form><config><caption>Llista</caption><idioma>cat</idioma>"
        "<duplicados>N</duplicados><columnas>"
        "<columna><nombre>Codi</nombre><tamanyo>60</tamanyo><exportacion>S</exportacion><busqueda>S</busqueda><oculto>N</"
        "oculto></columna>"
        "<columna><nombre>Descripció</nombre><tamanyo>300</tamanyo><exportacion>S</exportacion><busqueda>S</"
        "busqueda><oculto>N</oculto></columna>"
        "</columnas></config><datos>";
    for (int i = 0; i < filas; ++i)
        x += "<fila><col>" + QByteArray::number(i) + "</col><col>Descripció de la fila " + QByteArray::number(i) +
             "</col></fila>";
    return x + "</datos></form>";
}

void BM_CargarListaSeleccion(benchmark::State& st) {
    const int n = int(st.range(0));
    const QByteArray x = llista(n);
    // A dialog of its own each time, as every opening of a pick list has.
    for (auto _ : st) {
        TFseleccion dlg;
        dlg.CargarListaDesdeDatos(x);
    }
    st.counters["por_fila"] = porUnidad(n);
}

void BM_BuscarComponentes(benchmark::State& st) {
    const int n = int(st.range(0));
    QWidget w;
    TComponentes r;
    for (int i = 0; i < n; ++i) {
        auto* o = new QObject(&w);
        o->setObjectName(QStringLiteral("Control%1").arg(i));
        r.Registrar(o);
    }
    // The names asked for are made in one pass, as a document's are when it is read: made between
    // the registrations, their texts would lie scattered among the controls, and at 16,000 the
    // figure would measure the cache misses of reading the question rather than the index.
    QStringList nombres;
    nombres.reserve(n);
    for (int i = 0; i < n; ++i) nombres << QStringLiteral("control%1").arg(i);  // found whatever the case
    for (auto _ : st)
        for (const QString& nombre : nombres) benchmark::DoNotOptimize(r.Buscar(nombre));
    st.counters["por_control"] = porUnidad(n);
}

// Sizing and hiding every column of a wide grid, as a pick list with many columns does.
void BM_AnchosColumnas(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        TStringAlignGrid g;
        g.SetColCount(n);
        for (int c = 0; c < n; ++c) g.SetColWidths(c, c % 2 ? 0 : 40);
    }
    st.counters["por_columna"] = porUnidad(n);
}

// The same three steps with the two sizes in turn: the largest once, then the smallest as many
// times as it takes to reach as many units, each pass timed alone; each figure is the median of its
// passes in µs per unit ("us_16000", "us_1000"). Cases measured apart fall into different spells of
// a shared machine, which the few nanoseconds of a look-up feel most.
void CrecimientoEnTurno(benchmark::State& st, int rondas, const std::function<std::function<void()>(int)>& preparar) {
    constexpr int kPequenya = 1000, kGrande = 16000;
    const std::function<void()> pequenya = preparar(kPequenya), grande = preparar(kGrande);
    std::vector<double> p, g;
    const auto medir = [](const std::function<void()>& paso, int n, std::vector<double>& v) {
        QElapsedTimer t;
        t.start();
        paso();
        v.push_back(double(t.nsecsElapsed()) / 1000.0 / n);
    };
    for (auto _ : st)
        for (int r = 0; r < rondas; ++r) {
            medir(grande, kGrande, g);
            for (int i = 0; i < kGrande / kPequenya; ++i) medir(pequenya, kPequenya, p);
        }
    st.counters["us_1000"] = bench::Mediana(p);
    st.counters["us_16000"] = bench::Mediana(g);
}

void BM_CargarListaSeleccion_Alternado(benchmark::State& st) {
    CrecimientoEnTurno(st, 7, [](int n) -> std::function<void()> {
        return [x = llista(n)] {
            TFseleccion dlg;
            dlg.CargarListaDesdeDatos(x);
        };
    });
}

void BM_AnchosColumnas_Alternado(benchmark::State& st) {
    CrecimientoEnTurno(st, 11, [](int n) -> std::function<void()> {
        return [n] {
            TStringAlignGrid g;
            g.SetColCount(n);
            for (int c = 0; c < n; ++c) g.SetColWidths(c, c % 2 ? 0 : 40);
        };
    });
}

void BM_BuscarComponentes_Alternado(benchmark::State& st) {
    CrecimientoEnTurno(st, 101, [](int n) -> std::function<void()> {
        struct TRegistro {
            QWidget w;
            TComponentes r;
            QStringList nombres;
        };
        auto x = std::make_shared<TRegistro>();
        for (int i = 0; i < n; ++i) {
            auto* o = new QObject(&x->w);
            o->setObjectName(QStringLiteral("Control%1").arg(i));
            x->r.Registrar(o);
        }
        x->nombres.reserve(n);
        for (int i = 0; i < n; ++i) x->nombres << QStringLiteral("control%1").arg(i);
        return [x] {
            for (const QString& nombre : x->nombres) benchmark::DoNotOptimize(x->r.Buscar(nombre));
        };
    });
}

}  // namespace

BENCHMARK(BM_AnchosColumnas)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirSolicitud)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crecimiento_Alternado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GuardarSolicitud)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Referencia_QDomParse)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirSolicitudConAnexos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuardarSolicitudConAnexos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargarListaSeleccion)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
// A few nanoseconds a look-up: one pass is at the mercy of the machine's load, so the median of five is reported.
BENCHMARK(BM_BuscarComponentes)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CargarListaSeleccion_Alternado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AnchosColumnas_Alternado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuscarComponentes_Alternado)->Unit(benchmark::kMillisecond)->Iterations(1);
