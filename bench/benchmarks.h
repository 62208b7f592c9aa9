#pragma once

#include "bench/report.h"

// Each measures the real thing and adds its figures to the report. Failures throw.
namespace velqor::bench {

void MeasureStart(Report& report);
void MeasureIdling(Report& report);
void MeasureRedraw(Report& report);
void MeasureLongList(Report& report);
void MeasureCatalog(Report& report);
void MeasureDiamonds(Report& report);
void MeasureInstall(Report& report);
void MeasureChanges(Report& report);
void MeasureBackups(Report& report);
void MeasureSize(Report& report);

}  // namespace velqor::bench
