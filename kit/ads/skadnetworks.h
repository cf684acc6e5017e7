/*
 * Groups five Mediation records, held by value, one for each supported ad mediation.
 */
#pragma once
// Attribution identifiers per mediation.

#include "kit/ads/mediation.h"

struct Skadnetworks {
  Mediation ironsource_mediation;
  Mediation admob_mediation;
  Mediation vexa_mediation;
  Mediation gravite_mediation;
  Mediation meta_mediation;
};
