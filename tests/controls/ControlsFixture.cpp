#include "ControlsFixture.h"

#include "objmodel/EzAggregableObjectCollection.h"
#include "platform/db/Command.h"
#include "schema/ClassMetadata.h"
#include "schema/Schema.h"

const char* const ListDefinitionXml = R"xml(<?xml version="1.0"?>
<ENTITY Type="Object">
  <ENTITYSET Type="ObjectSet" Name="ObjectRepresentation" ClassName="CObjectRepresentation">
    <ENTITY Type="Object" ClassName="CObjectRepresentation">
      <ENTITY Type="Simple" Name="ClassName" Value="CAECompany"/>
      <ENTITY Type="Simple" Name="FmtStr" Value="%s"/>
      <ENTITYSET Type="ObjectSet" Name="PropertiesInfo" ClassName="CPropertiesInfo">
        <ENTITY Type="Object" ClassName="CPropertiesInfo"><ENTITY Type="Simple" Name="PrmStr" Value="Name"/></ENTITY>
      </ENTITYSET>
    </ENTITY>
    <ENTITY Type="Object" ClassName="CObjectRepresentation">
      <ENTITY Type="Simple" Name="ClassName" Value="CDECustomer"/>
      <ENTITY Type="Simple" Name="FmtStr" Value="%s"/>
      <ENTITYSET Type="ObjectSet" Name="PropertiesInfo" ClassName="CPropertiesInfo">
        <ENTITY Type="Object" ClassName="CPropertiesInfo"><ENTITY Type="Simple" Name="PrmStr" Value="Name"/></ENTITY>
      </ENTITYSET>
    </ENTITY>
  </ENTITYSET>
  <ENTITY Type="Object" Name="ObjectListDefinition" ClassName="CObjectListDefinition">
    <ENTITY Type="Object" Name="CDECustomer" ClassName="COLProviderData">
      <ENTITY Type="Simple" Name="ClassName" Value="CDECustomer"/>
      <ENTITY Type="Simple" Name="FormCaption" Value="Customers"/>
      <ENTITY Type="Simple" Name="ClassDescription" Value="Customer"/>
      <ENTITY Type="Simple" Name="EditableList" Value="0"/>
      <ENTITY Type="Simple" Name="MayBeInactives" Value="0"/>
      <ENTITY Type="Simple" Name="ReleaseBeforeDelete" Value="0"/>
      <ENTITYSET Type="ObjectSet" Name="Columns" ClassName="CColumnDefinition">
        <ENTITY Type="Object" ClassName="CColumnDefinition">
          <ENTITY Type="Simple" Name="Caption" Value="Name"/>
          <ENTITY Type="Simple" Name="ObjectProperty" Value="Name"/>
          <ENTITY Type="Simple" Name="Width" Value="400"/>
          <ENTITY Type="Simple" Name="AutoSize" Value="0"/>
        </ENTITY>
      </ENTITYSET>
    </ENTITY>
    <ENTITY Type="Object" Name="Customers" ClassName="COLProviderData">
      <ENTITY Type="Simple" Name="ClassName" Value="CDECustomer"/>
      <ENTITY Type="Simple" Name="FormCaption" Value="Customers"/>
      <ENTITY Type="Simple" Name="ClassDescription" Value="Customer"/>
      <ENTITY Type="Simple" Name="EditableList" Value="1"/>
      <ENTITY Type="Simple" Name="MayBeInactives" Value="0"/>
      <ENTITY Type="Simple" Name="ReleaseBeforeDelete" Value="2"/>
      <ENTITYSET Type="ObjectSet" Name="AggregationInfos" ClassName="CAggregationInfo">
        <ENTITY Type="Object" ClassName="CAggregationInfo"><ENTITY Type="Simple" Name="Path" Value="Company"/></ENTITY>
      </ENTITYSET>
      <ENTITYSET Type="ObjectSet" Name="Columns" ClassName="CColumnDefinition">
        <ENTITY Type="Object" ClassName="CColumnDefinition">
          <ENTITY Type="Simple" Name="Caption" Value="Name"/>
          <ENTITY Type="Simple" Name="ObjectProperty" Value="Name"/>
          <ENTITY Type="Simple" Name="Width" Value="400"/>
          <ENTITY Type="Simple" Name="AutoSize" Value="0"/>
        </ENTITY>
        <ENTITY Type="Object" ClassName="CColumnDefinition">
          <ENTITY Type="Simple" Name="Caption" Value="Phone"/>
          <ENTITY Type="Simple" Name="ObjectProperty" Value="Phone"/>
          <ENTITY Type="Simple" Name="Width" Value="120"/>
          <ENTITY Type="Simple" Name="AutoSize" Value="1"/>
        </ENTITY>
        <ENTITY Type="Object" ClassName="CColumnDefinition">
          <ENTITY Type="Simple" Name="Caption" Value="Company"/>
          <ENTITY Type="Simple" Name="ObjectProperty" Value="Company"/>
          <ENTITY Type="Simple" Name="Width" Value="100"/>
          <ENTITY Type="Simple" Name="AutoSize" Value="0"/>
        </ENTITY>
      </ENTITYSET>
      <ENTITYSET Type="ObjectSet" Name="MenuActionsInfos" ClassName="CMenuActionsInfo">
        <ENTITY Type="Object" ClassName="CMenuActionsInfo">
          <ENTITY Type="Simple" Name="Caption" Value="Statement"/>
          <ENTITY Type="Simple" Name="ImageIndex" Value="3"/>
          <ENTITY Type="Simple" Name="MethodName" Value="OpenStatement"/>
          <ENTITY Type="Simple" Name="MethodType" Value="1"/>
          <ENTITYSET Type="ObjectSet" Name="ParamInfos" ClassName="CParamsInfo">
            <ENTITY Type="Object" ClassName="CParamsInfo">
              <ENTITY Type="Simple" Name="ParamName" Value="Mode"/>
              <ENTITY Type="Simple" Name="ParamType" Value="Integer"/>
              <ENTITY Type="Simple" Name="ParamValue" Value="7"/>
            </ENTITY>
            <ENTITY Type="Object" ClassName="CParamsInfo">
              <ENTITY Type="Simple" Name="ParamType" Value="String"/>
            </ENTITY>
          </ENTITYSET>
        </ENTITY>
        <ENTITY Type="Object" ClassName="CMenuActionsInfo">
          <ENTITY Type="Simple" Name="Caption" Value="New invoice"/>
          <ENTITY Type="Simple" Name="ImageIndex" Value="-1"/>
          <ENTITY Type="Simple" Name="MethodName" Value="NewInvoice"/>
          <ENTITY Type="Simple" Name="MethodType" Value="2"/>
        </ENTITY>
      </ENTITYSET>
      <ENTITYSET Type="ObjectSet" Name="MenuReportsInfos" ClassName="CMenuReportsInfo">
        <ENTITY Type="Object" ClassName="CMenuReportsInfo">
          <ENTITY Type="Simple" Name="Caption" Value="Customer list"/>
          <ENTITY Type="Simple" Name="ImageIndex" Value="0"/>
          <ENTITY Type="Simple" Name="MethodName" Value="CustomerList"/>
          <ENTITY Type="Simple" Name="MethodType" Value="5"/>
        </ENTITY>
      </ENTITYSET>
    </ENTITY>
    <ENTITY Type="Object" Name="Accounts" ClassName="COLProviderData">
      <ENTITY Type="Simple" Name="ClassName" Value="CTestAccount"/>
      <ENTITY Type="Simple" Name="FormCaption" Value="Chart of accounts"/>
      <ENTITY Type="Simple" Name="ClassDescription" Value="Account"/>
      <ENTITY Type="Simple" Name="EditableList" Value="0"/>
      <ENTITY Type="Simple" Name="MayBeInactives" Value="1"/>
      <ENTITY Type="Simple" Name="ChildLinkName" Value="Children"/>
      <ENTITY Type="Simple" Name="SelfLinkFieldName" Value="Parent"/>
      <ENTITY Type="Simple" Name="ReleaseBeforeDelete" Value="0"/>
      <ENTITYSET Type="ObjectSet" Name="Columns" ClassName="CColumnDefinition">
        <ENTITY Type="Object" ClassName="CColumnDefinition">
          <ENTITY Type="Simple" Name="Caption" Value="Account"/>
          <ENTITY Type="Simple" Name="ObjectProperty" Value="Name"/>
          <ENTITY Type="Simple" Name="Width" Value="200"/>
          <ENTITY Type="Simple" Name="AutoSize" Value="0"/>
        </ENTITY>
        <ENTITY Type="Object" ClassName="CColumnDefinition">
          <ENTITY Type="Simple" Name="Caption" Value="Number"/>
          <ENTITY Type="Simple" Name="ObjectProperty" Value="Number"/>
          <ENTITY Type="Simple" Name="Width" Value="80"/>
          <ENTITY Type="Simple" Name="AutoSize" Value="0"/>
        </ENTITY>
      </ENTITYSET>
    </ENTITY>
    <ENTITY Type="Object" Name="NoCaption" ClassName="COLProviderData">
      <ENTITY Type="Simple" Name="ClassName" Value="CDECustomer"/>
    </ENTITY>
    <ENTITY Type="Object" Name="BadWidth" ClassName="COLProviderData">
      <ENTITY Type="Simple" Name="ClassName" Value="CDECustomer"/>
      <ENTITY Type="Simple" Name="FormCaption" Value="Customers"/>
      <ENTITY Type="Simple" Name="ClassDescription" Value="Customer"/>
      <ENTITY Type="Simple" Name="EditableList" Value="1"/>
      <ENTITY Type="Simple" Name="MayBeInactives" Value="0"/>
      <ENTITY Type="Simple" Name="ReleaseBeforeDelete" Value="0"/>
      <ENTITYSET Type="ObjectSet" Name="Columns" ClassName="CColumnDefinition">
        <ENTITY Type="Object" ClassName="CColumnDefinition">
          <ENTITY Type="Simple" Name="Caption" Value="Name"/>
          <ENTITY Type="Simple" Name="ObjectProperty" Value="Name"/>
          <ENTITY Type="Simple" Name="Width" Value="wide"/>
          <ENTITY Type="Simple" Name="AutoSize" Value="0"/>
        </ENTITY>
      </ENTITYSET>
    </ENTITY>
  </ENTITY>
</ENTITY>
)xml";

void ControlsTest::SetUp()
{
    FProgramDir = std::make_unique<lw::test::TempProgramDir>();
    FProgramDir->WriteFile(QStringLiteral("ListDefinition.xml"), QByteArray(ListDefinitionXml));

    FConnection = std::make_unique<lw::db::Connection>(lw::schema::MakeDriver());
    lw::db::ConnectionParams params;
    params.Database = QStringLiteral(":memory:");
    FConnection->Open(params);
    lw::schema::CreateTables(*FConnection);

    Exec(QStringLiteral("CREATE TABLE TEST_ACCOUNTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NUMBER VARCHAR(10), "
                        "NAME VARCHAR(50), PARENT_ID INT)"));
    lw::schema::InsertClasses(*FConnection,
                              {{"CTestAccount", "TEST_ACCOUNTS", "Account", "B", "",
                                {{"ObjectID", "ID", "", true},
                                 {"Number", "NUMBER", "", false},
                                 {"Name", "NAME", "", false},
                                 {"ParentID", "PARENT_ID", "", false}},
                                {{"Parent", "CTestAccount", "ParentID", "ObjectID", "", "R", ""}},
                                {{"Children", "CTestAccount", "ObjectID", "ParentID", "$Parent", "R", ""}}}});
    Exec(QStringLiteral("INSERT INTO TEST_ACCOUNTS (ID, NUMBER, NAME, PARENT_ID) VALUES "
                        "(1, '1000', 'Assets', NULL), (2, '1100', 'Cash', 1), (3, '1110', 'Petty cash', 2), "
                        "(4, '1200', 'Receivables', 1), (5, '2000', 'Liabilities', NULL), (6, '2100', 'Payables', 5)"));

    Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Brindle Bakery')"));
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (NAME, PHONE, COMPANY_ID, PERSON_TYPE, ACTIVE) VALUES "
                        "('Cabot Mills', '555-0101', 1, 'C', 1), ('Abbey Foods', '555-0102', 1, 'C', 1), "
                        "('Zephyr Cafe', '555-0103', 1, 'C', 1), ('Abcott Farms', '555-0104', 1, 'C', 1), "
                        "('Dunmore Inn', '555-0105', 1, 'C', 1)"));

    FProvider = std::make_unique<TEZDataProvider>(*FConnection);
    FProvider->LoadMetadata();
    FProvider->LoadRepresentations(QString::fromUtf8(ListDefinitionXml));
}

void ControlsTest::TearDown()
{
    FProvider.reset();
    FConnection.reset();
    FProgramDir.reset();
}

void ControlsTest::Exec(const QString& sql)
{
    lw::db::Command command(*FConnection);
    command.SetCommandText(sql);
    command.Execute();
}

std::unique_ptr<TEzAggregableObjectCollection> ControlsTest::LoadAll(const QString& className)
{
    auto collection = TEzAggregableObjectCollection::Create(FProvider.get(), className);
    collection->Load();
    return collection;
}

int ControlsTest::TracedCalls() const
{
    return int(FConnection->Trace().size());
}
