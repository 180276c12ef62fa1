#include "platform/win32/com/error_info.h"

#include "platform/win32/com/wide_text.h"

namespace sf::win32 {

HRESULT ControlErrorResult(int32_t number) {
  if (number < 0) return static_cast<HRESULT>(number);
  if (number == 0 || number > 0xFFFF) return E_FAIL;
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, static_cast<unsigned>(number));
}

void ReportError(const ExcepInfo& error, REFIID iid) {
  ICreateErrorInfo* create = nullptr;
  if (FAILED(::CreateErrorInfo(&create))) return;
  std::wstring description = Widened(error.description);
  std::wstring source = Widened(error.source);
  create->SetGUID(iid);
  create->SetDescription(description.data());
  create->SetSource(source.data());
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    ::SetErrorInfo(0, info);
    info->Release();
  }
  create->Release();
}

}  // namespace sf::win32
