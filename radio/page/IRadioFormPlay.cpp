#include "IRadioForm.h"

void CIRadioForm::StopPlayback() {}
void CIRadioForm::ToggleTitleRecording() {}
void CIRadioForm::PlaySelectedStation() {}
void CIRadioForm::RecordSelectedStation() {}
void CIRadioForm::StopRecordingSelected() {}
void CIRadioForm::StopManualRecordings() {}
void CIRadioForm::CheckSchedule() {}
void CIRadioForm::ScanNext() {}
void CIRadioForm::CleanupStationMessages(StationInfo*) {}
LRESULT CIRadioForm::OnStationInfo(WPARAM, LPARAM) { return 0; }
LRESULT CIRadioForm::OnGrabberEvent(WPARAM, LPARAM) { return 0; }
LRESULT CIRadioForm::OnReconnectPlaying(WPARAM, LPARAM) { return 0; }
LRESULT CIRadioForm::OnReconnectRecording(WPARAM, LPARAM) { return 0; }
void CIRadioForm::OnHttpRadioEvent(const ContentInfo&, StationInfo*) {}
