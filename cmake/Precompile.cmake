# Precompiled headers: every target compiles the Qt and standard headers it uses
# everywhere once, not once per source. The set follows what the target links
# (directly or through its libraries): Qt Core for all, Qt Gui and Widgets for
# widget code, GoogleTest for tests.
set(LW_PCH_CORE <QString> <QStringList> <QByteArray> <QList> <QVector> <QHash> <QMap> <QSet>
    <QVariant> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QObject> <QPointer>
    <algorithm> <cstdint> <functional> <map> <memory> <optional> <utility> <vector>)
set(LW_PCH_GUI <QColor> <QFont> <QFontMetrics> <QImage> <QPainter> <QPixmap>)
set(LW_PCH_WIDGETS <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton>
    <QCheckBox> <QComboBox> <QTableView> <QHeaderView> <QBoxLayout> <QMessageBox>)
set(LW_PCH_TEST <gtest/gtest.h>)

# The targets a link list brings, transitively.
function(lw_link_closure out)
  set(seen "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      get_target_property(libs ${item} INTERFACE_LINK_LIBRARIES)
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(lw_precompile name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY" OR NOT LW_PCH)
    return()
  endif()
  get_target_property(links ${name} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  lw_link_closure(closure ${links})
  set(headers ${LW_PCH_CORE})
  if("Qt6::Gui" IN_LIST closure)
    list(APPEND headers ${LW_PCH_GUI})
  endif()
  if("Qt6::Widgets" IN_LIST closure)
    list(APPEND headers ${LW_PCH_WIDGETS})
  endif()
  if("GTest::gtest" IN_LIST closure)
    list(APPEND headers ${LW_PCH_TEST})
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()
