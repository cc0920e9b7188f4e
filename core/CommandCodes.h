#pragma once

// Every command code of the system. Codes travel up the receiver tree from whoever produced them
// (receivers, candidate windows, signature windows, virtual and auxiliary keys) to the root; each
// level consumes, translates or passes them on. Virtual keys may carry any of these numbers, so the
// values are fixed: they are written in the data definition file.

namespace scribo {

// Signature mode.
inline constexpr int cmSignSend = 100;
inline constexpr int cmSignClear = 101;
inline constexpr int cmSignExit = 102;
inline constexpr int cmSignPenSync = 103;
inline constexpr int cmPaste = 104;

// Recognition, candidates and modes.
inline constexpr int cmRecognized = 105;
inline constexpr int cmHideCandidates = 106;
inline constexpr int cmShowCandidates = 107;
inline constexpr int cmPenMode = 108;
inline constexpr int cmMouseMode = 109;
inline constexpr int cmSendText = 110;
inline constexpr int cmSignature = 111;
inline constexpr int cmAbout = 112;
inline constexpr int cmSettings = 113;
// 114 is unassigned: it climbs to the main form and is ignored like any unknown code.
inline constexpr int cmReplaceText = 115;
inline constexpr int cmModeChanged = 116;
inline constexpr int cmDeleteKey = 117;
inline constexpr int cmSelectKey = 118;

// Candidate window buttons and program-wide actions.
inline constexpr int cmBackspace = 119;
inline constexpr int cmSpace = 120;
inline constexpr int cmEnter = 121;
inline constexpr int cmDelete = 122;
inline constexpr int cmExit = 123;
inline constexpr int cmSignFocus = 124;
inline constexpr int cmDialogOpen = 125;
inline constexpr int cmDialogClosed = 126;
inline constexpr int cmCandidateHover = 127;

// Association window: a grid of eight buttons raising 201 + column + 4 x row; the chosen word is
// Code - cmPickAssociation.
inline constexpr int cmPickAssociation = 200;
inline constexpr int cmPickAssociationLast = 249;
inline constexpr int cmPunctComma = 251;
inline constexpr int cmPunctPeriod = 252;
inline constexpr int cmPunctExclaim = 253;
inline constexpr int cmPunctQuestion = 254;
inline constexpr int cmEnterAlt = 255;

// Main candidate window: candidate n of the current page is Code - 300.
inline constexpr int cmPick1 = 301;
inline constexpr int cmPick2 = 302;
inline constexpr int cmPick3 = 303;
inline constexpr int cmPick4 = 304;
inline constexpr int cmPick5 = 305;
inline constexpr int cmNextPage = 306;
inline constexpr int cmSignatureButton = 307;
inline constexpr int cmSettingsButton = 308;
inline constexpr int cmHideButton = 309;
inline constexpr int cmToggleMode = 310;
inline constexpr int cmAboutAlt = 311;
inline constexpr int cmExitAlt = 312;

// Candidate window menu.
inline constexpr int cmSettingsMenu = 351;
inline constexpr int cmAboutMenu = 352;
inline constexpr int cmSignatureMenu = 353;
inline constexpr int cmHideMenu = 354;
inline constexpr int cmExitMenu = 355;
inline constexpr int cmPositionKeys = 356;
inline constexpr int cmTeachMenu = 357;

// Phrase list: item i (0..49) raises cmPickPhrase + i; later items raise nothing.
inline constexpr int cmPickPhrase = 400;
inline constexpr int cmPickPhraseLast = 449;

// Function keys, executed by the root (and some by the auxiliary keys). Codes of the range that
// have no name do nothing.
inline constexpr int cmFunctionKeyFirst = 450;
inline constexpr int cmFunctionKeyLast = 549;

inline constexpr int cmFnToggleMode = 450;
inline constexpr int cmFnSpace = 451;
inline constexpr int cmFnBackspace = 452;
inline constexpr int cmFnEnter = 453;
inline constexpr int cmFnDelete = 454;
inline constexpr int cmFnComma = 455;
inline constexpr int cmFnPause = 456;
inline constexpr int cmFnPeriod = 457;
inline constexpr int cmFnColon = 458;
inline constexpr int cmFnSemicolon = 459;
inline constexpr int cmFnQuestion = 460;
inline constexpr int cmFnExclaim = 461;
inline constexpr int cmFnLeft = 470;
inline constexpr int cmFnRight = 471;
inline constexpr int cmFnUp = 472;
inline constexpr int cmFnDown = 473;
inline constexpr int cmFnSignature = 474;
inline constexpr int cmFnSend = 475;
inline constexpr int cmFnWeb = 476;
inline constexpr int cmFnMail = 477;
inline constexpr int cmFnBack = 478;
inline constexpr int cmFnForward = 479;
inline constexpr int cmFnShutDown = 480;
inline constexpr int cmFnAt = 481;
inline constexpr int cmFnAmpersand = 482;
inline constexpr int cmFnPercent = 483;
inline constexpr int cmFnVolumeUp = 484;
inline constexpr int cmFnVolumeDown = 485;
inline constexpr int cmFnMute = 486;
inline constexpr int cmFnPlayPause = 487;
inline constexpr int cmFnCalculator = 488;
inline constexpr int cmFnDecimal = 489;
inline constexpr int cmFnDigit0 = 490;
inline constexpr int cmFnDigit1 = 491;
inline constexpr int cmFnDigit2 = 492;
inline constexpr int cmFnDigit3 = 493;
inline constexpr int cmFnDigit4 = 494;
inline constexpr int cmFnDigit5 = 495;
inline constexpr int cmFnDigit6 = 496;
inline constexpr int cmFnDigit7 = 497;
inline constexpr int cmFnDigit8 = 498;
inline constexpr int cmFnDigit9 = 499;
inline constexpr int cmFnAdd = 500;
inline constexpr int cmFnSubtract = 501;
inline constexpr int cmFnMultiply = 502;
inline constexpr int cmFnDivide = 503;

constexpr bool IsPickAssociation(int code) { return code >= cmPickAssociation && code <= cmPickAssociationLast; }
constexpr bool IsPickCandidate(int code) { return code >= cmPick1 && code <= cmPick5; }
constexpr bool IsPickPhrase(int code) { return code >= cmPickPhrase && code <= cmPickPhraseLast; }
constexpr bool IsFunctionKey(int code) { return code >= cmFunctionKeyFirst && code <= cmFunctionKeyLast; }

} // namespace scribo
