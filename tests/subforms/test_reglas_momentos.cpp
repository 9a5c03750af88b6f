// The ordered list of a form's rules: every moment runs every rules class in order, the frame's
// first; the install ends with each class's check of the controls it names; the list frees its own
// rules last-made first and leaves the frame's to the frame.
#include "subforms/ReglasMomentos.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

class TReglasAnotadas : public IReglas {
public:
    TReglasAnotadas(QStringList& log, QString nombre, bool faltan = false)
        : FLog(log), FNombre(std::move(nombre)), FFaltan(faltan) {}
    ~TReglasAnotadas() override { FLog << FNombre + QStringLiteral(" freed"); }
    void Instalar() override { FLog << FNombre + QStringLiteral(" Instalar"); }
    void ExigirComponentes() const override {
        FLog << FNombre + QStringLiteral(" Exigir");
        if (FFaltan) throw std::logic_error(FNombre.toStdString() + ": no control named missing");
    }
    void DespuesDeAbrir() override { FLog << FNombre + QStringLiteral(" DespuesDeAbrir"); }
    void AlCargarParticipante() override { FLog << FNombre + QStringLiteral(" AlCargarParticipante"); }
    void AntesDeGuardar() override { FLog << FNombre + QStringLiteral(" AntesDeGuardar"); }
    void Validar() override { FLog << FNombre + QStringLiteral(" Validar"); }

private:
    QStringList& FLog;
    QString FNombre;
    bool FFaltan;
};

}  // namespace

TEST(ReglasMomentos, EachMomentRunsTheFramesRulesFirstThenTheFormsInOrder) {
    const struct {
        void (IReglas::*Momento)();
        const char* Nombre;
        bool Exige;
    } casos[] = {
        {&IReglas::Instalar, "Instalar", true},
        {&IReglas::DespuesDeAbrir, "DespuesDeAbrir", false},
        {&IReglas::AlCargarParticipante, "AlCargarParticipante", false},
        {&IReglas::AntesDeGuardar, "AntesDeGuardar", false},
        {&IReglas::Validar, "Validar", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nombre);
        QStringList log;
        TReglasAnotadas frame1(log, QStringLiteral("frame1")), frame2(log, QStringLiteral("frame2"));
        {
            TListaReglas lista;
            lista.Anyadir(std::make_unique<TReglasAnotadas>(log, QStringLiteral("tablas")));
            lista.Anyadir(std::make_unique<TReglasAnotadas>(log, QStringLiteral("paginas")));
            // The frame is built before the form's rules exist and joins the list later.
            lista.AnyadirDeFrame(frame1);
            lista.AnyadirDeFrame(frame2);
            lista.Ejecutar(c.Momento);
            QStringList esperado;
            const QString m = QString::fromLatin1(c.Nombre);
            for (const char* r : {"frame1", "frame2", "tablas", "paginas"}) esperado << QString::fromLatin1(r) + ' ' + m;
            if (c.Exige)
                for (const char* r : {"frame1", "frame2", "tablas", "paginas"})
                    esperado << QString::fromLatin1(r) + QStringLiteral(" Exigir");
            EXPECT_EQ(log, esperado);
            log.clear();
        }
        // The list's own rules go last-made first; the frame's rules stay the frame's.
        EXPECT_EQ(log, (QStringList{"paginas freed", "tablas freed"}));
        log.clear();
    }
}

TEST(ReglasMomentos, TheInstallFailsAfterEveryRulesClassBoundWhenOneNamesAMissingControl) {
    QStringList log;
    TListaReglas lista;
    lista.Anyadir(std::make_unique<TReglasAnotadas>(log, QStringLiteral("solicitante"), true));
    lista.Anyadir(std::make_unique<TReglasAnotadas>(log, QStringLiteral("proyecto")));
    try {
        lista.Ejecutar(&IReglas::Instalar);
        ADD_FAILURE() << "installed with a missing control";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "solicitante: no control named missing");
    }
    EXPECT_EQ(log, (QStringList{"solicitante Instalar", "proyecto Instalar", "solicitante Exigir"}));
}
