// 32-bit result codes of the automation layer, in the values COM uses, so a
// host that knows them reads our results without a table of its own.
#pragma once

#include <cstdint>

namespace velmora::hresult {

using HResult = std::int32_t;

constexpr HResult code(std::uint32_t bits) { return static_cast<HResult>(bits); }

constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;
constexpr HResult kNotImplemented = code(0x80004001u);      // E_NOTIMPL
constexpr HResult kNoInterface = code(0x80004002u);         // E_NOINTERFACE
constexpr HResult kPointer = code(0x80004003u);             // E_POINTER
constexpr HResult kFail = code(0x80004005u);                // E_FAIL
constexpr HResult kUnexpected = code(0x8000FFFFu);          // E_UNEXPECTED
constexpr HResult kOutOfMemory = code(0x8007000Eu);         // E_OUTOFMEMORY
constexpr HResult kInvalidArg = code(0x80070057u);          // E_INVALIDARG
constexpr HResult kNoAggregation = code(0x80040110u);       // CLASS_E_NOAGGREGATION
constexpr HResult kClassNotAvailable = code(0x80040111u);   // CLASS_E_CLASSNOTAVAILABLE
constexpr HResult kSelfRegTypeLib = code(0x80040200u);      // SELFREG_E_TYPELIB
constexpr HResult kSelfRegClass = code(0x80040201u);        // SELFREG_E_CLASS

// IDispatch::Invoke results.
constexpr HResult kUnknownInterface = code(0x80020001u);    // DISP_E_UNKNOWNINTERFACE
constexpr HResult kMemberNotFound = code(0x80020003u);      // DISP_E_MEMBERNOTFOUND
constexpr HResult kParamNotFound = code(0x80020004u);       // DISP_E_PARAMNOTFOUND
constexpr HResult kTypeMismatch = code(0x80020005u);        // DISP_E_TYPEMISMATCH
constexpr HResult kUnknownName = code(0x80020006u);         // DISP_E_UNKNOWNNAME
constexpr HResult kNoNamedArgs = code(0x80020007u);         // DISP_E_NONAMEDARGS
constexpr HResult kBadVarType = code(0x80020008u);          // DISP_E_BADVARTYPE
constexpr HResult kException = code(0x80020009u);           // DISP_E_EXCEPTION
constexpr HResult kOverflow = code(0x8002000Au);            // DISP_E_OVERFLOW
constexpr HResult kBadParamCount = code(0x8002000Eu);       // DISP_E_BADPARAMCOUNT
constexpr HResult kParamNotOptional = code(0x8002000Fu);    // DISP_E_PARAMNOTOPTIONAL

constexpr bool succeeded(HResult hr) { return hr >= 0; }
constexpr bool failed(HResult hr) { return hr < 0; }

}  // namespace velmora::hresult
