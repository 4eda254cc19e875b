<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Texts</name>
    <message>
        <source>錄音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>資料檔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>圖片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音裝置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名稱是空的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「.」和「..」是目錄本身的名稱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不可以「.」開頭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不可含有路徑分隔字元「/」或「\」</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不可含有控制字元（例如換行或定位字元）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>含有無效的字元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不可含有「%1」（Windows 不允許名稱中有 &lt; &gt; : &quot; | ? * 這些字元）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>結尾不可為「.」或空白（Windows 會把它去掉）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這是 Windows 保留的裝置名稱（如 CON、NUL、COM1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>太長，檔名會超過 255 位元組</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超過 %1 個字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「replaced」和「partial」是本程式自用的目錄名稱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有場次時也需要受試者代號</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能作為檔名或目錄名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到這個檔案或目錄。請確認它還在，或隨身碟、網路磁碟仍連著。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沒有權限。請確認這個檔案或目錄允許目前的使用者讀寫。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檔案或磁碟是唯讀的。請取消唯讀，或改存到可寫入的位置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磁碟已滿。請清出空間，或改存到其他磁碟。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檔案正被其他程式使用。請關閉開啟此檔的程式，例如 Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>路徑中有一段不是目錄。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已有同名的檔案。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>讀寫失敗。請確認磁碟或隨身碟沒有問題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>讀寫失敗（系統訊息：%1）。請確認磁碟或隨身碟沒有問題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>請在試算表中另存為「CSV UTF-8」後重新選擇。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>內容不是 UTF-8 文字。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>標題列沒有錄音紀錄的欄位，這不是本程式的錄音紀錄檔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這一列不完整（可能在寫入時中斷），已略過。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有一格無法讀取「%1」。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」欄的「%2」無法讀取。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分「%1」不在評分標籤中。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」出現在不只一列。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」欄的「%2」出現在不只一列。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>標題列須是「%1」。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」欄是空的。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這一列的格數比標題列多。請刪除多出的儲存格。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音檔無法當作本程式的錄音讀取（空的、不完整，或是其他格式%1），已略過，沒有起始點與反應時間。請找回原本的錄音檔，或重錄此題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 正在 %2 上評分這個目錄（自 %3 起），這裡只能檢視。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>受試者代號「%1」無法使用：%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>場次「%1」無法使用：%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題號「%1」無法作為錄音檔名：%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」無法作為檔名或目錄名：%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沒有標題列。第一行須是欄名：itemno,picname,showord。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有一格以引號開始，卻一直沒有結束的引號。請檢查這一格。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字既不是 UTF-8 也不是 Big5 編碼。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檔案是 UTF-16 文字，不是 UTF-8。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這是試算表的活頁簿（xlsx、ods 或 xls），不是 CSV 文字檔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字中有 NUL 位元組，這不是 CSV 文字檔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>標題列沒有「%1」欄。資料檔須有 itemno、picname、showord 三欄。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欄位以 Tab 分隔，須以逗號分隔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欄位以分號「%1」分隔，須以逗號分隔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>標題列中「%1」欄出現不只一次。請刪除或改名重複的欄。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這一列有 %1 格，但標題列只有 %2 欄。請刪除多出的儲存格，或在標題列補上欄名。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法開啟%1。請確認檔案存在，而且可以讀取。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法讀取%1。請確認檔案可以讀取。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檔案大於 %1 MB，不像是題目清單。請確認選的是正確的檔案。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到這個目錄。請確認路徑正確。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這不是目錄，是一個檔案。請選擇測驗資料夾。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法進入這個目錄，請確認有權限讀取。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到示範檔案，程式可能沒有完整安裝。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法建立這個目錄，請確認所在位置可以寫入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法複製%1。請確認這個資料夾可以寫入，而且磁碟尚有空間。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法讀取%1。請確認程式目錄中有這個檔案。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到這個檔案。請確認 pic 目錄中有此檔，且檔名與資料檔的 picname 一致。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這是目錄，不是圖檔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沒有讀取這個檔案的權限。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檔案是空的。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是程式能讀的圖檔，或圖檔已損壞、不完整%1。請用 PNG 或 JPEG 重新存檔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>圖片名稱指向 pic 目錄以外的位置（絕對路徑或「..」），程式不會讀取。請把圖片放進 pic 目錄，資料檔的 picname 只寫 pic 裡的檔名。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工作已取消，沒有做完。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程式內部發生意外錯誤%1，這項工作沒有做完。請再試一次；若一再發生，請回報。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音效系統無法啟動%1。請確認電腦的音效裝置與驅動程式正常，再試一次；若一再發生，請重新啟動電腦。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到系統預設的錄音裝置。請確認麥克風已接上，並在系統的音效設定中選為輸入裝置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到錄音裝置「%1」。請確認它已接上，或在「錄音裝置…」中改選其他裝置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到系統預設的播放裝置。請確認喇叭或耳機已接上，並在系統的音效設定中選為輸出裝置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到播放裝置「%1」。請確認它已接上，或在「錄音裝置…」中改選其他裝置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音效裝置「%1」無法以 %2 Hz 開啟%3。請確認裝置已接上、沒有被其他程式占用，並檢查系統的音效設定。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音效裝置「%1」不接受 %2 Hz，也不接受它自己的 %3 Hz%4。請在系統的音效設定中檢查這個裝置，或改選其他裝置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音效裝置「%1」在錄音或播放途中發生錯誤%2。請檢查裝置的連接與系統的音效設定，再試一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音效裝置 %1 秒沒有回應（音效系統可能已停止或當住），這次的錄音或播放已停止。請檢查裝置與系統的音效設定，再試一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放裝置無法播放 %1 聲道的聲音。請改選其他播放裝置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>聲音無法從 %1 Hz 轉換成 %2 Hz%3。請改選其他裝置，或在系統的音效設定中更改裝置的取樣率。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法讀取這個錄音檔%1。請確認檔案還在，而且是 WAV 錄音檔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音檔的格式不對：標示為 %1 聲道、%2 Hz。請找回原本的錄音檔，或重錄此題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音檔有 %1 個取樣，太長，無法讀入。請確認這是本程式的錄音檔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音檔不完整：只讀到 %1 個取樣，標頭標示有 %2 個%3。請找回原本的錄音檔，或重錄此題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音檔中沒有聲音。請重錄此題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音無法寫入檔案%1。請確認磁碟尚有空間而且可以寫入，再試一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音檔沒有完整寫入：檔案有 %1 位元組，應有 %2 位元組。請確認磁碟尚有空間，再試一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>記憶體不足，這項工作沒有做完。請關閉其他程式後再試一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沒有可以繪製的範圍（%1 像素寬，%2 到 %3 毫秒）。請把視窗放大，或選一段較長的時間。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>發生錯誤（%1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」第 %2 行：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題號「%1」無法作為錄音檔名：%2。請在資料檔中改用只含文字與數字的題號。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 題（題號「%2」）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>：沒有圖檔名稱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>：圖片 %1 無法顯示：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題號%1重複：第 %2 題會寫入同一個錄音檔 %3，後錄的會取代先錄的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題號「%1」的文字或圖檔名稱變成「??」：存檔時可能遺失了中文字，請另存為「CSV UTF-8」</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>資料檔：%1
無法讀取資料檔：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>資料檔：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>編碼：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共 %1 題，沒有發現問題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共 %1 題，%2 個問題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音秒數「%1」%2，未錄音。
請輸入 1 到 %3 的整數；目前仍為 %4 秒。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是整數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超出範圍</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題號「%1」無法作為錄音檔名，未錄音。
請在資料檔中改用只含文字與數字的題號。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音目錄「%1」不存在，未錄音。
請先建立此目錄，再按一次錄音鈕。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」不是目錄，無法存放錄音，未錄音。
請改名或移走這個檔案，建立同名的目錄，再按一次錄音鈕。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音目錄「%1」無法寫入（%2），未錄音。
請確認此目錄允許寫入、所在的磁碟或隨身碟不是唯讀且尚有空間，再按一次錄音鈕。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>受試者的錄音目錄「%1」無法建立或無法寫入，未錄音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法錄音：找不到錄音裝置。
請確認麥克風已接上，並在系統的音效設定中選為輸入裝置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法錄音：錄音裝置無法開啟。
請確認麥克風已接上、沒有被其他程式占用，並檢查系統的音效設定。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法錄音：錄音裝置在錄音途中停止送出聲音。
請檢查麥克風的連接與系統的音效設定。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法錄音：錄音時發生錯誤。
請檢查麥克風與系統的音效設定。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>之後可以再按一次錄音鈕。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

中斷前錄到的 %1 秒已另存為「%2」，不算是這一題的錄音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

中斷前錄到的聲音無法存檔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

這一題沒有存檔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法播放：找不到播放裝置。
請確認喇叭或耳機已接上，並在系統的音效設定中選為輸出裝置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法播放：播放裝置無法開啟。
請檢查喇叭或耳機，以及系統的音效設定。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法播放：播放裝置在播放途中停止。
請檢查喇叭或耳機，以及系統的音效設定。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法播放：播放時發生錯誤。
請檢查喇叭或耳機，以及系統的音效設定。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>之後可以再按一次聽聽看。錄音檔不受影響。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系統預設</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系統預設（目前為 %1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（%2） [%3]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（系統預設）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另一個視窗正在錄音或播放，請稍後再試。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>良好：音量與背景噪音都合適，可以開始施測。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>太小聲：請把麥克風靠近說話者，或在系統的音效設定中調高輸入音量；若完全沒有聲音，請確認選的是正確的麥克風。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>太大聲（有破音）：請把麥克風移遠一點，或在系統的音效設定中調低輸入音量。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景噪音太大：請關掉風扇、冷氣等噪音來源或換到安靜的房間，並把麥克風靠近說話者。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無聲</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景噪音：%1
峰值：%2
破音：%3
結果：%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有（%1% 的樣本）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選定的錄音裝置「%1」找不到。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選定的播放裝置「%1」找不到。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>請接上裝置後重新選擇，或這次改用系統預設的裝置。在選好之前不會錄音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檢視與評分視窗正在播放錄音，請等它播完或停止後再按聽聽看。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音已完成，但無法存入「%1」。
要再試一次存檔嗎？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音已完成，但無法存入「%1」：%2
要再試一次、另存到其他資料夾，還是取消？取消時錄音會另存到使用者資料夾，不會遺失。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音沒有存進測驗資料夾，已另存為「%1」。請把它搬回錄音資料夾。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磁碟空間不足：「%1」只剩 %2 MB，這段錄音需要 %3 MB。未錄音，請先清出空間。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音也無法另存：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有 %1 筆評分無法寫入「%2」，也無法另存到其他位置，已遺失。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有 %1 筆評分無法寫入「%2」，已另存到「%3」。請在能寫入時把其中的評分併回 scores.csv。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有 %1 筆評分尚未存入「%2」。關閉時會把它們另存一份在同一個資料夾，若無法寫入則存到「%3」，並告訴您存在哪裡。仍要關閉嗎？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音已存入「%1」，但無法寫入錄音紀錄「%2」。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是 UTF-16 文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欄位以 Tab 分隔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欄位以「%1」分隔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沒有標題列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>標題列中「%1」欄出現不只一次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是本程式的錄音紀錄格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音已儲存。錄音紀錄「%1」%2，無法直接加上新的一列，已轉成本程式的格式（UTF-8、逗號分隔）並加上這次的紀錄，原有各列都保留。
原本的檔案另存為「%3」。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音已存入「%1」，但可能尚未完全寫入磁碟。
若電腦此時斷電或當機，這段錄音可能遺失。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音時有部分聲音遺失，建議重錄此題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音可能無聲：可能是麥克風收不到聲音，也可能受試者在開始錄音前已作答。此題不計命名潛伏期，請檢查後重錄。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音音量過大，可能失真，請調低音量後重錄。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音開始時已有語音：受試者可能在開始錄音前已作答，答案開頭被截掉。此題不計命名潛伏期。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自動進行中：按 F8 在這題錄完後暫停。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已暫停：按 F8 繼續；可按錄音鍵重錄此題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自動進行已完成：全部題目都已錄音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已暫停：這題沒有存好錄音，請處理後按 F8 繼續。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尚未錄音，沒有可播放的錄音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法讀取錄音檔「%1」。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 題的圖片「%2」無法顯示：%3
請檢查圖檔後再回到這一題。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>請先按[下一題]看圖，再按[V]錄音，之後可按[聽聽看]。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音秒數:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音秒數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一題</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一題</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>聽聽看</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定資料檔(csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>順序設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>受試者…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檢查資料檔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檢視與評分…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音裝置…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隱藏目標詞</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保持圖片比例</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>圖片出現即錄音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自動進行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用說明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>版權</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>語言</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下次啟動時改用%1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>受試者：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;場次：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>準備中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存檔中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音中
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放中
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法載入資料檔 %1，題目清單維持不變。

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>資料檔為 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>資料檔 %1 有 %2 題的文字或圖檔名稱變成「??」（題號 %3），可能是存檔時遺失了中文字。
請在試算表中另存為「CSV UTF-8」後重新載入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題項順序?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題項順序是否要改為隨機順序?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>受試者</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>測驗進行中。更換受試者後會回到開頭的說明，從第一題重新開始（題目清單不變）。
要更換受試者嗎？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注意事項</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.文字刺激檔預設為lomira.csv，可用Setup manu第1項改為其他檔案， 但格式須和lomira.csv一致(如utf-8、檔頭等)。
 2.預設音檔存檔是w_數字.wav，存於picrecwav目錄中。
 3.題項呈現順序可用Setup manu第2項改隨機呈現。
 4.錄音時若該題需較久時間，需改錄音時間，預設為2秒、22kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開發</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此程式為</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>教授開發，
 敬請指教，</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
未錄音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存檔失敗</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另存錄音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>測試完畢，請檢視錄音音檔!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
請重新輸入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>受試者代號</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>場次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>受試者代號:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>場次（可留空）:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音存於 picrecwav/受試者代號/場次/；兩者都留空則存於 picrecwav/。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>測驗資料夾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選擇測驗資料夾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>資料夾 %1 是空的，沒有程式需要的檔案：
%2

請重新選擇資料夾，或放入示範檔案試用程式。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>資料夾 %1 缺少程式需要的資料夾：
%2

要建立存放錄音的資料夾 %2，或重新選擇資料夾？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>資料夾 %1 缺少程式需要的檔案：
%2

請重新選擇資料夾。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法放入示範檔案：
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法建立 %1：
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程式無法啟動：
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放裝置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>輸入音量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音裝置：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>輸入音量：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放裝置：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>聲音檢查</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>請按「聲音檢查」，用平常的音量說幾句話（%1 秒）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>聲音檢查中，請用平常的音量說話…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放測試音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在列出裝置…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>再試一次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另存到其他檔案…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新選擇</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>放入示範檔案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>建立 picrecwav</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選擇裝置…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這次用系統預設</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>參與者與場次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（選擇參與者與場次）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第二評分者</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分者：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分者</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>寫出 TextGrid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第二評分者不寫出 TextGrid。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放全部（空白鍵）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>從起點播放到語音結束（Shift+空白鍵）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分後跳到下一個未評分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回答：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>備註：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>備註</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分未儲存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分寫入中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按鍵：數字鍵評分，Delete 清除評分，空白鍵播放（Shift+空白鍵從起點播放到語音結束），←/→ 移動起點 1 ms（加 Shift 為 10 ms），R 起點回到自動偵測，Ctrl+Z 復原，+/− 或 Ctrl+滾輪 縮放，Enter 到下一個未評分的錄音，F5 重新讀取，Esc 離開備註與評分者欄；沒有自動起點的錄音請在圖上點一下設定起點。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檢視與評分（第二評分者）：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檢視與評分：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&#x3000;已評分 %2/%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已評分 %1/%2&#x3000;全部評分完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已評分 %1/%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>—</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>檔案不見</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分後重錄</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未評分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重錄</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開頭有語音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. 題號 %2&#x3000;%3&#x3000;［%4］&#x3000;起點 %5%6%7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;⚑ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;（未儲存）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（評分後重錄）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題號 %1&#x3000;%2
評分：%3
起點：%4（%5）
命名潛伏期：%6
反應長度：%7
評分者：%8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已確認</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
檔案不見：%1（不能評分或設定起點）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到圖片
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>頂端 %1 dBFS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 至 %2 dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法繪製聲譜圖：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>讀取中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新讀取中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 個錄音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 個錄音。找不到圖片：測驗資料夾裡沒有 pic/ 資料夾。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法讀取：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法讀取錄音：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法重新讀取錄音：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這個資料夾裡是參與者的資料夾：請在左上方選擇參與者與場次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分尚未寫入完成，請稍候再換資料夾。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>錄音有變更（題號 %1），已顯示目前的錄音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已重新讀取，沒有變更。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>請在「評分者」填入您的姓名：之後的評分會記下是誰評的（之前的評分沒有姓名）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>唯讀，評分不會寫入：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這個錄音剛在磁碟上變更（重錄或刪除），請等畫面顯示目前的錄音後再評分。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這個錄音的檔案不見了，不能評分或設定起點。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>這個錄音沒有自動起點：請在圖上點一下設定起點，之後才能用方向鍵微調。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法播放：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放已停止：主視窗開始錄音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主視窗正在錄音，錄完才能播放。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主視窗正在播放（聽聽看），播完才能播放。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在設定錄音裝置，關閉設定後才能播放。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>寫出 TextGrid 中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法寫出 TextGrid：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已寫出 %1 個 TextGrid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已寫出 %1 個 TextGrid，%2 個無法寫出：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>唯讀：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 筆評分未儲存。無法寫入「%2」：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 筆評分只另存到其他檔案，%2 尚未更新。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分未儲存：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分無法寫入「%1」：
%2

有 %3 筆評分尚未儲存。要再試一次，或把評分另存到其他檔案？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>再試一次寫入評分…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分另存中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無法另存評分：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分已另存到「%1」。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待評分寫入完成…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分仍在寫入「%1」，已等候 %2 秒。仍要關閉嗎？關閉時會等寫入結束；若寫入失敗，評分會另存一份在同一個資料夾，若無法寫入則存到「%3」。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另存未儲存的評分中…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Workbook</name>
    <message>
        <source>作答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>受試者</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分者一致性</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;R第 &amp;P 頁</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>無場次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>場次 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>圖表標籤</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欄位名稱與匯出的 CSV 相同（英文），供 R 與 pandas 直接讀取；各欄的意義見使用說明。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開始錄音時已在作答（speech_at_start）或無聲（silent）的錄音沒有可信的命名潛伏期，不計入潛伏期，另列其數目。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>施測地點</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>場次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>作答數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已評分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」次數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>答對數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正確率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>計入潛伏期的作答數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>因旗標未計入潛伏期的作答數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均命名潛伏期（毫秒）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命名潛伏期標準差（毫秒）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命名潛伏期中位數（毫秒）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同代號的其他施測地點</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正確率 = 答對的作答 ÷ 已評分的作答；命名潛伏期（毫秒）只計答對的作答，從圖片出現到說出答案的起始點。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>受試者代號「%1」出現在多個施測地點（%2），分開列出，未合併；圖表標籤附上施測地點。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各受試者的平均命名潛伏期（答對的作答）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>題號</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>記下的回答數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命名一致性</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H 統計量（位元）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最常見的回答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命名一致性 = 說出最常見名稱的比例；H = Σ p·log2(1/p)，依所記下的回答計算（0 表示全部一致）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各題的正確率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正確率（%）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>兩位都評分的作答數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評分相同的作答數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一致百分比</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>兩位都有起始點的作答數</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始點差異中位數（毫秒）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始點差異 ≤ 10 毫秒的比例</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始點差異 ≤ 20 毫秒的比例</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沒有兩位評分者都評過分的作答（第二評分者的評分在 %1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kappa 空白：兩位評分者對每個作答都給了同一個標籤，機率一致性為 1，kappa 無定義。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始點差異以兩位評分者各自採用的起始點（校正過的，或聲控鍵的）計算。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>各受試者的評分者一致性（Cohen&apos;s kappa）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa（1 為完全一致，無單位）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
