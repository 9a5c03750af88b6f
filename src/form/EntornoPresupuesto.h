#pragma once
// What the activity, prototype, advisory and staff rules need of the application form beyond the
// tables' interface (TablasComun.h): the participant walk, the one save after it, the financing
// tables and the form's participant flag. The form fills it when it installs the rules; tests fill
// it with their stand-ins.
#include <functional>

struct TEntornoPresupuesto {
    // For each stored participant: shows it in the frame, runs paso, stores the frame into its annex;
    // then shows again the participant shown before. Does nothing without participants.
    std::function<void(const std::function<void()>& paso)> ParaCadaParticipante;
    // Saves the application file once a walk has changed the annexes.
    std::function<void()> GuardarSolicitud;
    // The financing tables by category and by year.
    std::function<void()> TotalesFinanciacion;
    // Holds back (true) or lets run again (false) the activity summaries, which each participant's
    // load asks for; a walk that changes every participant wants them once, at its end.
    std::function<void(bool)> SuspenderResumen;
    // The form's flag that lets participant switches store without asking.
    bool* PreguntarCambiosParticipante = nullptr;
};
