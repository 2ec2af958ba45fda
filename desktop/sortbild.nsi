; The Windows installer, made by scripts/windows with Debian's nsis:
;   makensis -DVERSION=1.0.0 -DLISTS=DIR -DICON=sortbild.ico -DOUTFILE=setup.exe sortbild.nsi
; LISTS holds install.nsh and uninstall.nsh, the zip's files written out, so that the
; uninstaller removes exactly what the installer put in place.
; For one user (no administrator needed) or for all; silent with /S, and then /CurrentUser or
; /AllUsers chooses. The uninstaller is told the choice on its command line.
; A 64-bit installer, for a 64-bit program: it runs under wine64 alone, too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define NAME "sortbild"
!define PROGRAMS_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${PROGRAMS_KEY}\${NAME}"

Name "Sortbild"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
BrandingText "sortbild ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "sortbild"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "sortbild ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The sortbild authors, MIT License"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\sortbild.exe"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"

Var Mode

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "sortbild"
    StrCpy $Mode "/$MultiUser.InstallMode"
    ; A user's Programs folder, or the list of programs of a user, may not be there yet: the
    ; uninstaller removes such a one again, if empty, only where this install made it.
    ${GetParent} "$INSTDIR" $0
    StrCpy $1 ""
    ${IfNot} ${FileExists} "$0\*.*"
        StrCpy $1 $0
    ${EndIf}
    StrCpy $2 0
    ClearErrors
    EnumRegKey $3 SHCTX "${PROGRAMS_KEY}" 0
    ${If} ${Errors}
        StrCpy $2 1
    ${EndIf}
    ; Installed again over an install, what that one made is still this one's to remove.
    ReadRegStr $3 SHCTX "${UNINSTALL_KEY}" "MadeFolder"
    ${If} $3 != ""
        StrCpy $1 $3
    ${EndIf}
    ReadRegDWORD $3 SHCTX "${UNINSTALL_KEY}" "MadeProgramsKey"
    ${If} $3 == 1
        StrCpy $2 1
    ${EndIf}
    !include "${LISTS}/install.nsh"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; SHCTX is HKLM for all users and HKCU for one, as SetShellVarContext chose the Start menu.
    CreateShortCut "$SMPROGRAMS\Sortbild.lnk" "$INSTDIR\sortbild.exe" "" "$INSTDIR\sortbild.exe" 0
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Sortbild"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sortbild.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The sortbild authors"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" $Mode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" $Mode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "MadeFolder" "$1"
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "MadeProgramsKey" $2
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Sortbild.lnk"
    !include "${LISTS}/uninstall.nsh"
    Delete "$INSTDIR\uninstall.exe"
    ; Only if empty: whatever else the user put there stays.
    RMDir "$INSTDIR"
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "MadeFolder"
    ${If} $0 != ""
        RMDir "$0"
    ${EndIf}
    ReadRegDWORD $1 SHCTX "${UNINSTALL_KEY}" "MadeProgramsKey"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ${If} $1 == 1
        DeleteRegKey /ifempty SHCTX "${PROGRAMS_KEY}"
    ${EndIf}
SectionEnd
