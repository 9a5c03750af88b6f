#pragma once
// The stand-in form with everything the cost categories read and write: the expense tables of the
// applicant and of the frame, their total fields, the three category tables (the applicant's and
// the project's from their own control rows, the frame's by its names), the summary grids with their
// totals, and participants stored as annexes of the document.
#include "FormularioTablasPrueba.h"
#include "form/TotalesCategoriasCoste.h"

#include <QDomDocument>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class TFormularioCategoriasPrueba : public TFormularioTablasPrueba {
public:
    static constexpr auto F = TAmbitoTabla::Formulario;
    static constexpr auto P = TAmbitoTabla::Frame;

    TFormularioCategoriasPrueba() {
        for (const auto& [g, c] : std::initializer_list<std::pair<const char*, int>>{{"act", 7},
                                                                                     {"per", 5},
                                                                                     {"dpc", 7},
                                                                                     {"dcd2", 7},
                                                                                     {"dmi", 7},
                                                                                     {"dad", 5},
                                                                                     {"das", 7},
                                                                                     {"ddg", 5},
                                                                                     {"dpcp", 7},
                                                                                     {"daud", 3},
                                                                                     {"rolActivitat", 4},
                                                                                     {"rolActivitatGes", 4},
                                                                                     {"ppp", 4},
                                                                                     {"lliu", 2},
                                                                                     {"gridResActSol", 10},
                                                                                     {"gridResumActivitats", 10}})
            grid(g, c);
        for (const auto& [g, c] : std::initializer_list<std::pair<const char*, int>>{{"perp", 5},
                                                                                     {"dpc2", 7},
                                                                                     {"dcd3", 7},
                                                                                     {"dmi2", 7},
                                                                                     {"dad2", 5},
                                                                                     {"dasp", 7},
                                                                                     {"ddv", 3},
                                                                                     {"daud2", 3},
                                                                                     {"rolActivitatp", 4},
                                                                                     {"rolActivitatGesp", 4},
                                                                                     {"gridResActPar", 8}})
            grid(g, c, P);
        for (const char* e :
             {"Imp2", "Imp3", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8", "Imp_gesper", "edt_totppp_1", "edt_totppp_2"})
            edit(e, "0,00");
        for (const char* e : {"Imp2", "Imp4", "Imp5", "Imp6", "Imp7", "Imp8", "Imp_7par"}) edit(e, "0,00", P);
        TFilasGeneradas sol, proy;
        ControlesCategoriasSolicitante(sol);
        ControlesCategoriasProyecto(proy);
        for (auto* filas : {&sol, &proy})
            for (const TFilaControl& f : filas->Filas()) edit(f.Nombre, "0,00");
        for (auto filas : {ControlesTotalesResumenSolicitante(), ControlesTotalesResumenProyecto()})
            for (const TFilaControl& f : filas) edit(f.Nombre, "0,00");
        for (const char* p : {"pers", "col", "adq", "alt", "ges", "ind"})
            for (const char* r : {"recerca", "desen", "gen", "ai", "recercaane", "desenane", "genane", "total"})
                edit(QString(p) + r, "0,00", P);
        for (const char* e : {"ea1",
                              "ea2",
                              "ea3",
                              "ea4",
                              "ea5",
                              "ea6",
                              "ea7",
                              "ea8",
                              "viatrecerca",
                              "viatdesen",
                              "viatgen",
                              "viattotal",
                              "audrecerca",
                              "auddesen",
                              "audgen",
                              "audtotal",
                              "total_ppcp",
                              "total_cep",
                              "total_aep",
                              "total_adp",
                              "total_dasp",
                              "total_indp",
                              "total_resActPar"})
            edit(e, "0,00", P);
        auto* projambit = edit("projambit", "R");
        (void)projambit;
        grid("empresaspp", 3)->SetCells(0, 1, "<nova empresa>");
    }

    // The document's annexes: one per stored participant, with fields and tables by name.
    void anexo(const QHash<QString, QString>& campos, const QHash<QString, QList<QStringList>>& tablasAnexo) {
        const TXMLAnexosType anexos = Raiz().Get_Datos().Get_Anexos();
        const TXMLAnexoType a = anexos.Add();
        a.Set_Id(QString::number(anexos.Count()));
        const TXMLCamposType cs = a.Get_Datos_anexo().Get_Campos();
        for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
            const TXMLCampoType c = cs.Add();
            c.Set_Nombre(it.key());
            c.Set_Valor(it.value());
        }
        const TXMLTablasType ts = a.Get_Datos_anexo().Get_Tablas();
        for (auto it = tablasAnexo.cbegin(); it != tablasAnexo.cend(); ++it) {
            const TXMLTablaType t = ts.Add();
            t.Set_Id(it.key());
            const TXMLFilasType filas = t.Get_Filas();
            QList<QStringList> fs = it.value();
            fs << QStringList(8, QString());  // a stored table ends with its empty row
            for (const QStringList& f : fs) {
                const TXMLFilaType fila = filas.Add();
                for (const QString& c : f) fila.Add(c);
            }
        }
    }

    // The participant list from the document's annexes (named after fitxempnom), showing the first.
    void listaParticipantes() {
        TStringAlignGrid* lista = tablas::Grid(*this, "empresaspp");
        const TXMLAnexosType anexos = Raiz().Get_Datos().Get_Anexos();
        lista->SetRowCount(2 + anexos.Count());
        for (int k = 0; k < anexos.Count(); ++k) lista->SetCells(0, k + 1, QString("Empresa %1").arg(k + 1));
        lista->SetCells(0, anexos.Count() + 1, "<nova empresa>");
        mostrar(anexos.Count() ? 1 : 0);
    }
    // Loads annex r - 1 into the frame's grids and fields, as the participant list's click does
    // (the participant shown before is stored first).
    void mostrar(int r) {
        if (FMostrado >= 1) GuardarParticipante();
        FMostrado = r;
        tablas::Grid(*this, "empresaspp")->SetRow(r < 1 ? 1 : r);
        FLlamadas << QString("Mostrar %1").arg(r);
        const TXMLAnexosType anexos = Raiz().Get_Datos().Get_Anexos();
        if (r < 1 || r > anexos.Count()) return;
        const TXMLDatos_anexoType d = anexos.Get_Anexo(r - 1).Get_Datos_anexo();
        for (TStringAlignGrid* g : gridsFrame()) VaciarGrid(g);
        const TXMLTablasType ts = d.Get_Tablas();
        for (int i = 0; i < ts.Count(); ++i) {
            TStringAlignGrid* g = tablas::Grid(*this, ts.Get_Tabla(i).Get_Id(), P);
            if (!g) continue;
            const TXMLFilasType fs = ts.Get_Tabla(i).Get_Filas();
            for (int f = 0; f + 1 < fs.Count(); ++f) AnyadirFilaGrid(g, fs.Get_Fila(f).Columnas());
        }
        const TXMLCamposType cs = d.Get_Campos();
        for (int i = 0; i < cs.Count(); ++i)
            tablas::PonerTexto(Componente(cs.Get_Campo(i).Get_Nombre(), P), cs.Get_Campo(i).Get_Valor());
    }
    QList<TStringAlignGrid*> gridsFrame() const {
        QList<TStringAlignGrid*> r;
        for (const char* g : {"perp", "dpc2", "dcd3", "dmi2", "dad2", "dasp", "ddv", "daud2", "rolActivitatp",
                              "rolActivitatGesp", "gridResActPar"})
            r << tablas::Grid(*this, g, P);
        return r;
    }
    void RecorrerParticipantes(const std::function<void()>& paso) override {
        const int antes = FMostrado;
        const int n = Raiz().Get_Datos().Get_Anexos().Count();
        for (int r = 1; r <= n; ++r) {
            if (r != FMostrado) mostrar(r);
            paso();
            if (FGuardarAlRecorrer) GuardarParticipante();
        }
        if (antes >= 1 && antes != FMostrado) mostrar(antes);
    }
    // Stores the frame into the shown participant's annex: every grid (with its empty last row)
    // and the frame's amount fields.
    void GuardarParticipante() override {
        FLlamadas << QString("Guardar %1").arg(FMostrado);
        const TXMLAnexosType anexos = Raiz().Get_Datos().Get_Anexos();
        if (FMostrado < 1 || FMostrado > anexos.Count()) return;
        const TXMLAnexoType a = anexos.Get_Anexo(FMostrado - 1);
        QDomElement viejo = a.Get_Datos_anexo().Elemento();
        viejo.parentNode().removeChild(viejo);
        const TXMLDatos_anexoType d = a.Get_Datos_anexo();
        const TXMLTablasType ts = d.Get_Tablas();
        for (TStringAlignGrid* g : gridsFrame()) {
            const TXMLTablaType t = ts.Add();
            t.Set_Id(g->objectName());
            const TXMLFilasType fs = t.Get_Filas();
            if (!GridVacio(g))
                for (int i = 1; i < g->RowCount(); ++i) {
                    const TXMLFilaType f = fs.Add();
                    for (const QString& c : g->Rows(i)) f.Add(c);
                }
            const TXMLFilaType vacia = fs.Add();
            for (int c = 0; c <= g->ColCount(); ++c) vacia.Add({});
        }
        const TXMLCamposType cs = d.Get_Campos();
        for (const QString& n : camposFrame) {
            const TXMLCampoType c = cs.Add();
            c.Set_Nombre(n);
            c.Set_Valor(texto(n, P));
        }
    }
    // With it set, the walk of the participants is the application form's: each one shown, changed
    // and stored, the one shown before shown again; the file's save is logged.
    bool FGuardarAlRecorrer = false;
    void GuardarSolicitud() override { FLlamadas << "GuardarSolicitud"; }
    QStringList camposFrame{"Imp2",     "Imp4",     "Imp5",       "Imp6",     "Imp7",   "Imp8",
                            "Imp_7par", "indtotal", "indrecerca", "inddesen", "indgen", "ea5"};
    // The rows of a stored participant's table (without the stored empty row).
    QList<QStringList> guardadas(int participante, const QString& tabla) const {
        QList<QStringList> r;
        const TXMLTablasType ts = Raiz().Get_Datos().Get_Anexos().Get_Anexo(participante - 1).Get_Datos_anexo().Get_Tablas();
        for (int i = 0; i < ts.Count(); ++i) {
            if (ts.Get_Tabla(i).Get_Id() != tabla) continue;
            const TXMLFilasType fs = ts.Get_Tabla(i).Get_Filas();
            for (int f = 0; f + 1 < fs.Count(); ++f) r << fs.Get_Fila(f).Columnas();
        }
        return r;
    }

    void filas(const QString& g, const QList<QStringList>& fs, TAmbitoTabla a = F) {
        TStringAlignGrid* t = tablas::Grid(*this, g, a);
        VaciarGrid(t);
        for (const QStringList& f : fs) AnyadirFilaGrid(t, f);
    }
    void actividades(int n) {
        QList<QStringList> fs;
        for (int i = 1; i <= n; ++i)
            fs << QStringList{QString::number(i), QString("Activitat %1").arg(i), "01/01/2019", "31/12/2019", "12", "", "",
                              QString::number(i)};
        filas("act", fs);
    }
    QStringList fila(const QString& g, int r, TAmbitoTabla a = F) const {
        const TStringAlignGrid* t = tablas::Grid(*this, g, a);
        QStringList l;
        for (int c = 0; c < t->ColCount(); ++c) l << t->Cells(c, r);
        return l;
    }
    QList<QStringList> todas(const QString& g, TAmbitoTabla a = F) const {
        QList<QStringList> r;
        const TStringAlignGrid* t = tablas::Grid(*this, g, a);
        for (int i = 1; i < t->RowCount(); ++i) r << fila(g, i, a);
        return r;
    }
};
