#pragma once
// CObject and CException with run-time class information: each class that declares
// it can tell its class name and base class at run time.
#include <cstring>

#include "platform/base/win_types.h"

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const {
        for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
            if (c == base || std::strcmp(c->m_lpszClassName, base->m_lpszClassName) == 0)
                return TRUE;
        }
        return FALSE;
    }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// In a class body: run-time class information, no dynamic creation, no serialisation.
#define DECLARE_DYNAMIC(class_name)               \
  public:                                         \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

// In one source file.
#define IMPLEMENT_DYNAMIC(class_name, base_name)                                                 \
    const CRuntimeClass class_name::class##class_name = {#class_name, RUNTIME_CLASS(base_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                                   \
        return RUNTIME_CLASS(class_name);                                                        \
    }

class CArchive;

class CObject {
  public:
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }
    virtual ~CObject() = default;
    virtual void Serialize(CArchive&) {}
    BOOL IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }

  protected:
    CObject() = default;
};

inline const CRuntimeClass CObject::classCObject = {"CObject", nullptr};

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
  public:
    CException() = default;
};

inline const CRuntimeClass CException::classCException = {"CException", RUNTIME_CLASS(CObject)};
inline const CRuntimeClass* CException::GetRuntimeClass() const {
    return RUNTIME_CLASS(CException);
}
