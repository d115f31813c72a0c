/*
 * Computes what steps and a night's sleep earn at a rank, and words those rules in Spanish. The
 * four formulas depend only on their arguments and clamp nothing, so the caller bounds steps and
 * rating beforehand and caps the energy afterwards. Explanation feeds sample amounts to the same
 * formulas and formats the results through Spanish.
 */
#include "profile/ProgressRules.h"

#include <cmath>
#include <cstdio>

namespace paso::game {

namespace {

// A number as Spanish writes it: thousands with a dot, decimals with a comma, at most one decimal.
std::string Spanish(float value) {
    // Rounding before the split lets a carry reach the whole part: 9.96 gives "10", not 9 and ten
    // tenths.
    const float rounded = std::round(value * 10.0f) / 10.0f;
    const long whole = static_cast<long>(rounded);
    // In float, 1234.6 - 1234 falls slightly below 0.6, so truncating would show 5 tenths.
    const int tenth = static_cast<int>(std::lround((rounded - static_cast<float>(whole)) * 10.0f));
    std::string digits = std::to_string(whole);
    // Works from the right so earlier insertions do not shift later positions: "1234567" becomes
    // "1.234.567".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ".");
    if (tenth != 0) digits += "," + std::to_string(tenth);
    return digits;
}

}  // namespace

// 1,000 steps give 25 at R = 0 and 100 at R = 6.
float ProgressRules::StepsExp(float R, float steps) { return ((R + 1.0f) * 0.05f + 0.05f) * 0.25f * steps; }

// One slot costs 4,000 / S steps, so 4,000 steps yield S energy at any rank. S must be above 0.
float ProgressRules::StepsEnergy(float S, float steps) { return steps / ((8000.0f / S) * 0.5f); }

float ProgressRules::SleepExp(float R, float r) { return r / 5.0f * (32.0f * R + 32.0f); }

// A rating of 5 gives half the slots: 1.5 at S = 3.
float ProgressRules::SleepEnergy(float S, float r) { return S * 0.5f * r / 5.0f; }

std::string ProgressRules::Explanation(int rankKey, const std::string& rankLetter, int slots, int rankExp) {
    const float R = static_cast<float>(rankKey);
    const float S = static_cast<float>(slots);
    // With 3 slots this is about 1333.33, shown as "1.333,3".
    const float stepsPerSlot = 1.0f / StepsEnergy(S, 1.0f);
    std::string text;
    text += "Cómo se convierte la actividad (rango " + rankLetter + "):\n";
    text += "• Pasos: cada 1.000 pasos dan " + Spanish(StepsExp(R, 1000.0f)) + " puntos de experiencia y " +
            Spanish(StepsEnergy(S, 1000.0f)) + " de energía (una carga cada " + Spanish(stepsPerSlot) +
            " pasos).\n";
    text +=
        "• Sueño: la primera vez que se envían los datos del día, la noche suma experiencia y energía según "
        "su calificación; una noche de " +
        Spanish(kBestSleepRating) + " estrellas da " + Spanish(SleepExp(R, kBestSleepRating)) + " puntos y " +
        Spanish(SleepEnergy(S, kBestSleepRating)) + " de energía, una de 3 estrellas " +
        Spanish(SleepExp(R, 3.0f)) + " puntos.\n";
    text += "• Topes: la energía no pasa de " + std::to_string(slots) +
            " cargas (las del rango). Al juntar " + Spanish(static_cast<float>(rankExp)) +
            " puntos se sube de rango y lo que sobra pasa al siguiente; los rangos altos dan más experiencia "
            "por paso.\n";
    text += "• La energía se gasta jugando niveles; nunca se pierde lo ganado caminando o durmiendo.";
    return text;
}

}  // namespace paso::game
